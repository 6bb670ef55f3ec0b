#include "controls/key_filter.h"

#include <QEvent>
#include <QKeyEvent>
#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

bool g_block_key = false;

namespace {

bool is_letter_key(int key) {
    return key >= Qt::Key_A && key <= Qt::Key_Z;
}

// One per filtered box. A Qt key event is the key-down and its character in one:
// the key-down part decides the flag, the character part is then refused or let through.
class key_filter final : public QObject {
public:
    explicit key_filter(QObject* parent) : QObject(parent) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<const QKeyEvent*>(event);
        const Qt::KeyboardModifiers state = key->modifiers() & k_state_keys;
        g_block_key = !(key->key() == Qt::Key_C && state == Qt::ControlModifier);
        return g_block_key && key_produces_character(key->key(), key->modifiers(), key->text());
    }
};

} // namespace

bool key_produces_character(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
    case Qt::Key_Escape:
        return true;
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Delete:
    case Qt::Key_Insert:
        return false;
    default:
        break;
    }
    if ((modifiers & Qt::ControlModifier) && is_letter_key(key)) {
        return true;
    }
    // Navigation and function keys carry no text or a control character (Delete's DEL).
    // The whole code point is judged: a character beyond U+FFFF arrives as a surrogate
    // pair, whose halves alone are no printable characters. A broken pair becomes U+FFFD,
    // printable, so it is refused too.
    const QList<uint> code_points = text.toUcs4();
    return !code_points.isEmpty() && QChar::isPrint(char32_t{code_points.front()});
}

void install_key_filter(QWidget* box) {
    box->installEventFilter(new key_filter(box));
    // Composed input (dead keys, input methods) would otherwise reach the box past the filter.
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
}
