#include "controls/folder_list.h"

#include "controls/file_list.h"
#include "fs/dir_listing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStyle>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int k_path_role = Qt::UserRole;

// An absolute path with "." and ".." resolved and no separator at the end, "/" for the root.
QString clean_folder(const QString& folder) {
    return QDir::cleanPath(QDir(folder).absolutePath());
}

QString join(const QString& folder, const QString& name) {
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// The folders from root down to folder, both included; folder alone when it lies outside root.
QStringList chain(const QString& root, const QString& folder) {
    QStringList paths{root};
    if (folder == root) {
        return paths;
    }
    const QString prefix = root.endsWith(u'/') ? root : root + u'/';
    if (!folder.startsWith(prefix)) {
        return {folder};
    }
    QString path = root;
    for (const QString& name : folder.mid(prefix.size()).split(u'/', Qt::SkipEmptyParts)) {
        path = join(path, name);
        paths.append(path);
    }
    return paths;
}

} // namespace

bool folder_exists(const QString& path) {
    return !path.isEmpty() && is_folder(QFile::encodeName(path).toStdString());
}

std::optional<QStringList> sub_folders(const QString& folder) {
    // Read here rather than through the tree walk's listing: the walk never follows a link
    // to a folder, lest it loop, but one level of choosing cannot loop, and a folder the
    // user reaches through a link (a linked ~/Documents) must be choosable like any other.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(QFile::encodeName(folder).constData()), closedir);
    if (!dir) {
        return std::nullopt;
    }
    QStringList names;
    while (const dirent* e = readdir(dir.get())) {
        if (e->d_name[0] == '.') {
            continue;
        }
        struct stat st {};
        const bool is_dir =
            e->d_type == DT_DIR || ((e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) &&
                                    fstatat(dirfd(dir.get()), e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode));
        if (is_dir) {
            names.append(QFile::decodeName(e->d_name));
        }
    }
    std::sort(names.begin(), names.end(), name_less);
    return names;
}

folder_list::folder_list(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::itemDoubleClicked, this, &folder_list::item_double_clicked);
}

void folder_list::set_root_of(std::function<QString(const QString&)> root_of) {
    m_root_of = std::move(root_of);
}

bool folder_list::set_path(const QString& folder) {
    if (folder.isEmpty()) {
        return false;
    }
    const QString open = clean_folder(folder);
    const std::optional<QStringList> subs = sub_folders(open);
    if (!subs || !QFileInfo(open).isExecutable()) {
        return false;
    }
    clear();
    const QIcon open_icon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed_icon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    QTreeWidgetItem* parent_item = nullptr;
    for (const QString& path : chain(m_root_of ? m_root_of(open) : QStringLiteral("/"), open)) {
        // The chain's first entry shows its full path, the others their own name.
        const QString text = parent_item == nullptr ? path : QFileInfo(path).fileName();
        auto* item = parent_item == nullptr ? new QTreeWidgetItem(this) : new QTreeWidgetItem(parent_item);
        item->setText(0, text);
        item->setData(0, k_path_role, path);
        item->setToolTip(0, path);
        item->setIcon(0, open_icon);
        parent_item = item;
    }
    for (const QString& name : *subs) {
        auto* item = new QTreeWidgetItem(parent_item);
        item->setText(0, name);
        item->setData(0, k_path_role, join(open, name));
        item->setToolTip(0, join(open, name));
        item->setIcon(0, closed_icon);
    }
    expandAll();
    setCurrentItem(parent_item);
    scrollToItem(parent_item);
    m_path = open;
    return true;
}

QString folder_list::current_path() const {
    const QTreeWidgetItem* item = currentItem();
    return item == nullptr ? QString() : item->data(0, k_path_role).toString();
}

bool folder_list::set_current_path(const QString& path) {
    for (QTreeWidgetItemIterator it(this); *it != nullptr; ++it) {
        if ((*it)->data(0, k_path_role).toString() == path) {
            setCurrentItem(*it);
            return true;
        }
    }
    return false;
}

QStringList folder_list::entry_paths() const {
    QStringList paths;
    for (QTreeWidgetItemIterator it(const_cast<folder_list*>(this)); *it != nullptr; ++it) {
        paths.append((*it)->data(0, k_path_role).toString());
    }
    return paths;
}

void folder_list::drawBranches(QPainter*, const QRect&, const QModelIndex&) const {
    // The chain is always shown whole: no expand arrows, only the indentation.
}

void folder_list::item_double_clicked(QTreeWidgetItem* item) {
    // Copied first: opening the folder deletes the item.
    const QString path = item->data(0, k_path_role).toString();
    set_path(path);
}
