#include "services/clipboard_run.h"

#include "core/address_list.h"
#include "core/email_batch.h"
#include "core/module1.h"
#include "services/clipboard.h"

#include <QString>

#include <string_view>

clipboard_run_result run_clipboard_extraction(const clipboard& clip) {
    clipboard_run_result result;
    if (!clip.has_text()) {
        return result;
    }
    const QString text = clip.text();
    const std::u16string_view units(reinterpret_cast<const char16_t*>(text.utf16()),
                                    static_cast<std::size_t>(text.size()));
    email_batch batch;
    module1::extract_emails(units, batch);
    add_emails(batch, result.found, result.added);
    return result;
}
