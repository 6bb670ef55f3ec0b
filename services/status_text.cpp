#include "services/status_text.h"

#include <QCoreApplication>

// One message for the whole summary, not a piece per count: a translation may need to put the
// counts in another order, or the words between them.
QString status_summary_text(std::int32_t found, std::int32_t added, std::int32_t total) {
    return QCoreApplication::translate("status_text",
                                       "%1 Email Address found, %2 added, %3 duplicated.        Total: %4")
        .arg(found)
        .arg(added)
        .arg(static_cast<qint64>(found) - added)
        .arg(total);
}

QString total_status_text(std::int32_t total) {
    return QCoreApplication::translate("status_text", "Total: %1").arg(total);
}

namespace {

QString left_out_text(std::uint64_t left_out) {
    return QCoreApplication::translate("status_text", "%1 left out by the address rules.")
        .arg(static_cast<qulonglong>(left_out));
}

} // namespace

QString status_summary_text(std::int32_t found, std::int32_t added, std::int32_t total, std::uint64_t left_out) {
    QString s = status_summary_text(found, added, total);
    if (left_out != 0) {
        s += QStringLiteral("        ") + left_out_text(left_out);
    }
    return s;
}

QString left_out_status_text(std::uint64_t left_out, std::int32_t total) {
    return left_out_text(left_out) + QStringLiteral("        ") + total_status_text(total);
}
