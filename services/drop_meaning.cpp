#include "services/drop_meaning.h"

#include "fs/dir_listing.h"
#include "services/path_text.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QSysInfo>

namespace {

const QString k_plain_text = QStringLiteral("text/plain");

drop_meaning refused(const QString& why) {
    drop_meaning m;
    m.what = drop_meaning::kind::refused;
    m.text = why;
    return m;
}

QString counted(qsizetype n, const QString& thing) {
    return QStringLiteral("%1 %2%3").arg(n).arg(thing, n == 1 ? QString() : QStringLiteral("s"));
}

// A file URL names a file of this computer when it names no host, or this one: some file
// managers write the machine's name in.
bool names_this_computer(const QUrl& url) {
    const QString host = url.host();
    return host.isEmpty() || host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 ||
           host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
}

// The path's bytes as the URL carries them, in the text form that the folder dialog shows a
// folder's names in: a name that is not valid UTF-8 comes out as the dialog would show it.
std::optional<QString> local_path(const QUrl& url) {
    if (!url.isLocalFile() || !names_this_computer(url)) {
        return std::nullopt;
    }
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (!bytes.startsWith('/')) {
        return std::nullopt;
    }
    return QDir::cleanPath(QFile::decodeName(bytes));
}

} // namespace

drop_meaning meaning_of_drop(const std::vector<dropped_url>& urls, const std::optional<QString>& text) {
    drop_meaning m;
    if (urls.empty()) {
        if (text) {
            m.what = drop_meaning::kind::text;
            m.text = *text;
        }
        return m;
    }
    QStringList folders;
    QStringList files;
    for (const dropped_url& u : urls) {
        switch (u.what) {
        case dropped_url::kind::not_local:
            return refused(
                QStringLiteral("Only files and folders of this computer can be dropped, and %1 is none.").arg(u.path));
        case dropped_url::kind::other:
            return refused(QStringLiteral("%1 is neither a file nor a folder.").arg(u.path));
        case dropped_url::kind::folder:
            // The same folder twice is still one folder.
            if (const QString folder = QDir::cleanPath(u.path); !folders.contains(folder)) {
                folders.append(folder);
            }
            break;
        case dropped_url::kind::file:
            files.append(QDir::cleanPath(u.path));
            break;
        }
    }
    if (!folders.isEmpty() && !files.isEmpty()) {
        return refused(
            QStringLiteral("A folder or the files of one folder, not both: the drop holds %1 and %2.")
                .arg(counted(folders.size(), QStringLiteral("folder")), counted(files.size(), QStringLiteral("file"))));
    }
    if (folders.size() > 1) {
        return refused(QStringLiteral("One folder at a time: %1 folders were dropped.").arg(folders.size()));
    }
    if (folders.size() == 1) {
        m.what = drop_meaning::kind::folder;
        m.folder = folders.front();
        return m;
    }
    QStringList parents;
    QStringList names;
    for (const QString& file : files) {
        const qsizetype slash = file.lastIndexOf(u'/');
        const QString parent = slash == 0 ? QStringLiteral("/") : file.left(slash);
        if (!parents.contains(parent)) {
            parents.append(parent);
        }
        names.append(file.mid(slash + 1));
    }
    if (parents.size() > 1) {
        return refused(QStringLiteral("Files from one folder at a time: the dropped files come from %1 folders.")
                           .arg(parents.size()));
    }
    // The file run never lists a hidden file, so the drop would end in a run that reads nothing of it.
    for (const QString& name : names) {
        if (name.startsWith(u'.')) {
            return refused(QStringLiteral("Extract From File(s) reads no hidden file, and %1 is one.").arg(name));
        }
    }
    m.what = drop_meaning::kind::files;
    m.folder = parents.front();
    m.names = names;
    return m;
}

std::vector<dropped_url> dropped_urls(const QList<QUrl>& urls) {
    std::vector<dropped_url> out;
    out.reserve(static_cast<std::size_t>(urls.size()));
    for (const QUrl& url : urls) {
        const std::optional<QString> path = local_path(url);
        if (!path) {
            out.push_back({dropped_url::kind::not_local, url.toDisplayString()});
            continue;
        }
        const std::string bytes = to_path_bytes(*path);
        const dropped_url::kind what = is_folder(bytes) ? dropped_url::kind::folder
                                       : is_file(bytes) ? dropped_url::kind::file
                                                        : dropped_url::kind::other;
        out.push_back({what, *path});
    }
    return out;
}

dropped_url dropped_path(const std::string& path) {
    QString text = from_path_bytes(path);
    if (!path.starts_with('/')) {
        text = QDir::currentPath() + QLatin1Char('/') + text;
    }
    return dropped_urls({QUrl::fromLocalFile(text)}).front();
}

drop_meaning meaning_of_drop(const QMimeData& mime) {
    // Plain text only in its own format: Qt would also answer with the URLs as text.
    const std::optional<QString> text = mime.hasFormat(k_plain_text) ? std::optional(mime.text()) : std::nullopt;
    return meaning_of_drop(mime.hasUrls() ? dropped_urls(mime.urls()) : std::vector<dropped_url>{}, text);
}

bool drop_wanted(const QMimeData& mime) {
    return mime.hasUrls() || mime.hasFormat(k_plain_text);
}
