/*
 * Copies the stretches of a translated text between its placeholders to the result as UTF-8 and
 * appends each value's bytes directly, so only the translation is ever scanned.
 */
#include "cli/cli_text.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

std::string text_arg::text(bool grouped) const {
    if (!m_is_number) {
        return std::string(m_bytes);
    }
    // The C locale groups nothing: plain digits, as English has always printed them.
    return grouped ? QLocale().toString(static_cast<qlonglong>(m_number)).toStdString() : std::to_string(m_number);
}

std::string cli_text(const QString& text, std::initializer_list<text_arg> args) {
    std::string out;
    qsizetype from = 0; // the start of the translated text not yet copied to out
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'%') {
            continue;
        }
        const bool grouped = text[i + 1] == u'L';
        const qsizetype digit = grouped ? i + 2 : i + 1;
        // The bound matters for a text ending in "%L", where digit equals the size; whatever is
        // skipped here stays in the output, since from has not moved.
        if (digit >= text.size() || text[digit] < u'1' || text[digit] > u'9') {
            continue;
        }
        const auto index = static_cast<std::size_t>(text[digit].unicode() - u'1');
        if (index >= args.size()) {
            continue;
        }
        out.append(text.sliced(from, i - from).toStdString());
        out.append(args.begin()[index].text(grouped));
        // For "a %1 b", i is 2 and digit 3, so copying resumes at 4, where ++i also lands.
        from = digit + 1;
        i = digit;
    }
    out.append(text.sliced(from).toStdString());
    return out;
}

// Looks for a QTranslator parented directly to the application; without an application the answer
// is false.
bool cli_translated() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && !app->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly).isEmpty();
}
