#pragma once

#include "ui/shared/twips.h"

#include <QDialog>

class QKeyEvent;
class QResizeEvent;

// What the Choose Folder and Files & File Types dialogs share: they are laid out in
// single-precision twips, turned into pixels with the screen's vertical DPI; Esc means
// nothing to them (only their buttons and the frame close them); and every change of
// their size runs their Resize.
class dialog_frame : public QDialog {
    Q_OBJECT

public:
    explicit dialog_frame(QWidget* owner);

protected:
    // The dialog's Resize: its layout worked out anew for the inner size, and applied.
    virtual void form_resize() = 0;

    int to_px(float twips) const;
    float to_twips(int px) const;
    void place(QWidget* control, const twips_box<float>& box) const;
    // Gives the dialog its opening size and runs the Resize at once: a dialog not shown yet
    // is told of a resize only when it is shown, and the controls must be in place before.
    void open_at(const twips_size<float>& inner);

    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
