/*
 * Harvests addresses from a string or from the clipboard, the second path handing its text to the
 * first once plain text is found.
 */
#include "services/clipboard_run.h"

#include "core/module1.h"
#include "services/clipboard.h"

#include <QString>

#include <string_view>

email_batch text_addresses(const QString& text) {
    email_batch batch;
    // Borrows text's UTF-16 units without copying, so text must stay alive and unchanged during
    // extraction.
    const std::u16string_view units(reinterpret_cast<const char16_t*>(text.utf16()),
                                    static_cast<std::size_t>(text.size()));
    module1::extract_emails(units, batch);
    return batch;
}

email_batch clipboard_addresses(const clipboard& clip) {
    if (!clip.has_text()) {
        return {};
    }
    return text_addresses(clip.text());
}
