/*
 * Converts paths with QFile's own name encoding, passing lengths explicitly, so the incoming view
 * needs no terminating zero.
 */
#include "services/path_text.h"

#include <QByteArray>
#include <QFile>

std::string to_path_bytes(const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString from_path_bytes(std::string_view bytes) {
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}
