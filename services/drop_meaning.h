#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <string>
#include <utility>
#include <vector>

class QMimeData;

// What a drop onto the main window means for its source fields or its list.

// One URL of a drop, as the file system knows it.
struct dropped_url {
    enum class kind {
        folder,   // a folder, a link to one included
        file,     // a regular file, a link to one included
        other,    // a local path that is neither: gone, a device, a FIFO
        not_local // no file of this computer: another scheme, or a file URL naming another host
    };
    dropped_url() = default;
    dropped_url(kind w, QString p, QString also = QString())
        : what(w), path(std::move(p)), also_read(std::move(also)) {}

    kind what = kind::other;
    // The local path, absolute, in the text form the window shows paths in; the URL itself
    // for not_local.
    QString path;
    // file: the name of another file of its folder that an entry of this file's name reads
    // too, since entries match names in any case of their letters; "" for none.
    QString also_read;

    friend bool operator==(const dropped_url&, const dropped_url&) = default;
};

struct drop_meaning {
    enum class kind {
        nothing, // neither URLs nor text: the window takes no part in the drag
        folder,  // the folder becomes the folder box's text
        files,   // the folder and the files' names become the two source fields
        text,    // the text is harvested as the clipboard's is
        refused  // the window changes nothing and tells why
    };
    kind what = kind::nothing;
    QString folder;    // folder, files: the folder box's text
    QStringList names; // files: the names in the folder, in the drop's order
    QString text;      // text: the dropped text; refused: why

    friend bool operator==(const drop_meaning&, const drop_meaning&) = default;
};

// The meaning of a drop of urls and, when it carries plain text, text. URLs win over the
// text, since a file manager puts the paths as text beside the URLs: one folder, or files
// all of one folder, each of which an entry of its name reads alone; anything else is
// refused, naming the first file that breaks the rule. Without URLs the text is harvested.
drop_meaning meaning_of_drop(const std::vector<dropped_url>& urls, const std::optional<QString>& text);

// meaning, unless it is files whose file-selection text would be longer than max_chars: a
// text box cuts a text set beyond its length, and the entry cut short would name another
// file. That drop is refused.
drop_meaning within_length(drop_meaning meaning, qsizetype max_chars);

// The urls as the file system knows them now: each folder of the dropped files is listed once.
std::vector<dropped_url> dropped_urls(const QList<QUrl>& urls);

// The path (raw bytes; a relative one is taken from the working folder) as the file system
// knows it now, named as a dropped URL of it would be.
dropped_url dropped_path(const std::string& path);

// The meaning of the drop of mime, its URLs looked up in the file system.
drop_meaning meaning_of_drop(const QMimeData& mime);

// True when the window takes part in a drag of mime: the data holds URLs or plain text.
bool drop_wanted(const QMimeData& mime);
