#include "services/drop_meaning.h"

#include "fs/dir_listing.h"
#include "services/path_text.h"
#include "services/source_fields.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QSysInfo>

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

const QString k_plain_text = QStringLiteral("text/plain");

drop_meaning refused(const QString& why) {
    drop_meaning m;
    m.what = drop_meaning::kind::refused;
    m.text = why;
    return m;
}

// The context under which the translations file the messages of this file.
struct texts {
    Q_DECLARE_TR_FUNCTIONS(drop_meaning)
};

// English says one and many with two messages; each also carries every plural form of a
// translation, so that the language's own rule picks among them whichever message n chose.
QString counted(qsizetype n, const char* one, const char* many) {
    return texts::tr(n == 1 ? one : many, nullptr, static_cast<int>(n));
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

// The parent folder of a clean absolute path, and the name in it.
std::pair<QString, QString> split_path(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return {slash == 0 ? QStringLiteral("/") : path.left(slash), path.mid(slash + 1)};
}

// Why an entry of name would not read the file of that name alone; "" when it would. The
// file run lists no hidden file, reads "*" and "?" in an entry as wildcards and splits the
// file-selection text at ", " (source_fields.h); "!" and "\" cross the joined list escaped,
// so they need no rule here.
QString why_not_itself(const QString& name, const QString& also_read) {
    if (name.startsWith(u'.')) {
        return texts::tr("Extract From File(s) reads no hidden file, and %1 is one.").arg(name);
    }
    for (const QChar c : name) {
        if (c == u'*') {
            return texts::tr("Extract From File(s) reads * in a name as any characters, and %1 holds one.").arg(name);
        }
        if (c == u'?') {
            return texts::tr("Extract From File(s) reads ? in a name as any one character, and %1 holds one.")
                .arg(name);
        }
    }
    if (name.contains(QStringLiteral(", "))) {
        return texts::tr("Extract From File(s) reads \", \" in a name as a break between two names, and %1 holds one.")
            .arg(name);
    }
    if (!also_read.isEmpty()) {
        return texts::tr("Extract From File(s) reads capitals and small letters alike, so %1 would also read %2.")
            .arg(name, also_read);
    }
    return QString();
}

// Files all of one folder, each read alone by an entry of its name. The whole drop is refused
// at its first file that breaks a rule: the box shows after the drop has ended, and a drop
// that took only some of the files would leave the user to find out which were left.
drop_meaning files_meaning(const std::vector<dropped_url>& files) {
    QStringList parents;
    QStringList names;
    for (const dropped_url& file : files) {
        auto [parent, name] = split_path(file.path);
        if (!parents.contains(parent)) {
            parents.append(parent);
        }
        names.append(name);
    }
    if (parents.size() > 1) {
        return refused(
            texts::tr("Files from one folder at a time: the dropped files come from %1 folders.").arg(parents.size()));
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (const QString why = why_not_itself(names[static_cast<qsizetype>(i)], files[i].also_read); !why.isEmpty()) {
            return refused(why);
        }
    }
    drop_meaning m;
    m.what = drop_meaning::kind::files;
    m.folder = parents.front();
    m.names = names;
    return m;
}

// name with its ASCII capitals made small, as wildcard_match compares letters.
std::string folded(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

// The files of each folder met, listed once however many of its files are dropped, by their
// names with ASCII letters folded: the one way wildcard_match lets a name without "*" or "?"
// match another.
class folder_files {
public:
    // The name of another file of path's folder that an entry of path's name would read too;
    // "" for none, and for a name the drop refuses by its characters alone.
    QString other_match(const QString& path) {
        const auto [parent, name] = split_path(path);
        const std::string bytes = to_path_bytes(name);
        if (bytes.find_first_of("*?") != std::string::npos) {
            return QString();
        }
        const auto& by_folded = listed(to_path_bytes(parent));
        const auto found = by_folded.find(folded(bytes));
        if (found == by_folded.end()) {
            return QString();
        }
        for (const std::string& other : found->second) {
            if (other != bytes && wildcard_match(other, bytes)) {
                return from_path_bytes(other);
            }
        }
        return QString();
    }

private:
    using names_by_folded = std::unordered_map<std::string, std::vector<std::string>>;

    const names_by_folded& listed(const std::string& folder) {
        auto [it, added] = m_folders.try_emplace(folder);
        if (added) {
            for (std::string& name : list_names(folder, "*", listing_mode::files)) {
                it->second[folded(name)].push_back(std::move(name));
            }
        }
        return it->second;
    }

    std::unordered_map<std::string, names_by_folded> m_folders;
};

// Puts each dropped folder (once) into folders and each file into files, their paths cleaned:
// nothing, or the refusal of a drop that holds something else.
std::optional<drop_meaning> sort_urls(const std::vector<dropped_url>& urls, QStringList& folders,
                                      std::vector<dropped_url>& files) {
    for (const dropped_url& u : urls) {
        switch (u.what) {
        case dropped_url::kind::not_local:
            return refused(
                texts::tr("Only files and folders of this computer can be dropped, and %1 is none.").arg(u.path));
        case dropped_url::kind::other:
            return refused(texts::tr("%1 is neither a file nor a folder.").arg(u.path));
        case dropped_url::kind::folder:
            // The same folder twice is still one folder.
            if (const QString folder = QDir::cleanPath(u.path); !folders.contains(folder)) {
                folders.append(folder);
            }
            break;
        case dropped_url::kind::file:
            files.push_back({u.what, QDir::cleanPath(u.path), u.also_read});
            break;
        }
    }
    return std::nullopt;
}

// What the sorted folders and files of a drop mean: one folder, or the files of one folder.
drop_meaning folder_or_files(const QStringList& folders, const std::vector<dropped_url>& files) {
    if (!folders.isEmpty() && !files.empty()) {
        return refused(
            texts::tr("A folder or the files of one folder, not both: the drop holds %1 and %2.")
                .arg(counted(folders.size(), QT_TRANSLATE_N_NOOP("drop_meaning", "%n folder"),
                             QT_TRANSLATE_N_NOOP("drop_meaning", "%n folders")),
                     counted(static_cast<qsizetype>(files.size()), QT_TRANSLATE_N_NOOP("drop_meaning", "%n file"),
                             QT_TRANSLATE_N_NOOP("drop_meaning", "%n files"))));
    }
    if (folders.size() > 1) {
        return refused(texts::tr("One folder at a time: %1 folders were dropped.").arg(folders.size()));
    }
    if (folders.size() == 1) {
        drop_meaning m;
        m.what = drop_meaning::kind::folder;
        m.folder = folders.front();
        return m;
    }
    return files_meaning(files);
}

} // namespace

drop_meaning meaning_of_drop(const std::vector<dropped_url>& urls, const std::optional<QString>& text) {
    if (urls.empty()) {
        drop_meaning m;
        if (text) {
            m.what = drop_meaning::kind::text;
            m.text = *text;
        }
        return m;
    }
    QStringList folders;
    std::vector<dropped_url> files;
    if (std::optional<drop_meaning> refusal = sort_urls(urls, folders, files)) {
        return *std::move(refusal);
    }
    return folder_or_files(folders, files);
}

drop_meaning within_length(drop_meaning meaning, qsizetype max_chars) {
    if (meaning.what != drop_meaning::kind::files) {
        return meaning;
    }
    const qsizetype needed = file_selection_from_answer(join_entries(meaning.names)).size();
    if (needed <= max_chars) {
        return meaning;
    }
    return refused(
        texts::tr("The file box holds %1 characters of names, and the %2 take %3: drop fewer files at a time.")
            .arg(max_chars)
            .arg(counted(meaning.names.size(), QT_TRANSLATE_N_NOOP("drop_meaning", "%n dropped file"),
                         QT_TRANSLATE_N_NOOP("drop_meaning", "%n dropped files")))
            .arg(needed));
}

std::vector<dropped_url> dropped_urls(const QList<QUrl>& urls) {
    std::vector<dropped_url> out;
    out.reserve(static_cast<std::size_t>(urls.size()));
    folder_files folders;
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
        out.push_back({what, *path, what == dropped_url::kind::file ? folders.other_match(*path) : QString()});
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
