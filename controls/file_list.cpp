/*
 * Lists a folder's files by wildcard and holds them as the entries of a list widget.
 * matching_files splits the path at its last separator, has list_names read the folder and sorts
 * the names; set_path replaces the entries with that result, and names() reads them back through
 * list_texts.
 */
#include "controls/file_list.h"

#include "fs/dir_listing.h"

#include <QFile>

#include <algorithm>

namespace {

QString collapse_separators(const QString& path) {
    QString out;
    out.reserve(path.size());
    for (const QChar c : path) {
        if (c == u'/' && out.endsWith(u'/')) {
            continue;
        }
        out += c;
    }
    return out;
}

} // namespace

// Names that differ only in case compare equal when folded, so the plain comparison settles them:
// "A.txt" comes before "a.txt".
bool name_less(const QString& a, const QString& b) {
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

QStringList matching_files(const QString& pattern_path) {
    const QString path = collapse_separators(pattern_path);
    const qsizetype slash = path.lastIndexOf(u'/');
    // A pattern without folder part is taken in the working folder.
    const QString folder = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : path.left(slash);
    const QByteArray pattern = QFile::encodeName(path.mid(slash + 1));
    QStringList names;
    for (const std::string& name :
         list_names(QFile::encodeName(folder).toStdString(), std::string_view(pattern.constData(), pattern.size()),
                    listing_mode::files)) {
        names.append(QFile::decodeName(name.c_str()));
    }
    std::sort(names.begin(), names.end(), name_less);
    return names;
}

QStringList list_texts(const QListWidget& list, bool selected_only) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i) {
        const QListWidgetItem* item = list.item(i);
        if (!selected_only || item->isSelected()) {
            texts.append(item->text());
        }
    }
    return texts;
}

file_list::file_list(QWidget* parent) : QListWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void file_list::set_path(const QString& folder) {
    m_path = folder;
    clear();
    addItems(matching_files(folder + QStringLiteral("/*.*")));
}

QStringList file_list::names() const {
    return list_texts(*this);
}
