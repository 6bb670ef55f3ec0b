/*
 * Turns the twips layouts of derived dialogs into pixel geometry, and runs the form_resize they
 * supply at opening and again on each resize event.
 */
#include "ui/shared/dialog_frame.h"

#include <QKeyEvent>
#include <QResizeEvent>

dialog_frame::dialog_frame(QWidget* owner) : QDialog(owner) {}

int dialog_frame::to_px(float twips) const {
    // Rounds to the nearest pixel: at 96 DPI, 120 twips give 120 * 96 / 1440 = 8.
    return twips_to_px(twips, logicalDpiY());
}

float dialog_frame::to_twips(int px) const {
    return px_to_twips<float>(px, logicalDpiY());
}

void dialog_frame::place(QWidget* control, const twips_box<float>& box) const {
    control->setGeometry(to_px(box.left), to_px(box.top), to_px(box.width), to_px(box.height));
}

void dialog_frame::open_at(const twips_size<float>& inner) {
    resize(to_px(inner.width), to_px(inner.height));
    // The resize event that comes with showing runs this again, so form_resize must bear repeating
    // at an unchanged size.
    form_resize();
}

void dialog_frame::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    form_resize();
}

void dialog_frame::keyPressEvent(QKeyEvent* event) {
    // QDialog would reject on Esc; here only the buttons and the frame close the dialog.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
