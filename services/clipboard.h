#pragma once

#include <QString>

// The system clipboard, plain text only.
class clipboard {
public:
    virtual ~clipboard() = default;
    // True when the clipboard holds data in the plain-text format.
    virtual bool has_text() const = 0;
    // The clipboard's plain text; "" when it holds none.
    virtual QString text() const = 0;
    // Empties the clipboard.
    virtual void clear() = 0;
    // Puts text on the clipboard as plain text.
    virtual void set_text(const QString& text) = 0;
};

// QGuiApplication::clipboard().
class qt_clipboard final : public clipboard {
public:
    bool has_text() const override;
    QString text() const override;
    void clear() override;
    void set_text(const QString& text) override;
};
