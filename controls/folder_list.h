#pragma once

#include <QString>
#include <QStringList>
#include <QTreeWidget>

#include <functional>
#include <optional>

// True when path names a folder (a link to one included).
bool folder_exists(const QString& path);

// The sub-folders of folder, links to folders included, hidden ones left out, sorted by name
// (letter case ignored, ties by character code); std::nullopt when the folder cannot be opened.
std::optional<QStringList> sub_folders(const QString& folder);

// Dir1: the chain of folders from the drive's root down to the open folder, then the open
// folder's sub-folders. Every entry stands for a full path; a single click or the arrow
// keys make an entry current, a double click opens it.
class folder_list final : public QTreeWidget {
    Q_OBJECT

public:
    explicit folder_list(QWidget* parent = nullptr);

    // Tells where the chain of a folder starts; without it every chain starts at "/".
    void set_root_of(std::function<QString(const QString&)> root_of);
    // The open folder; "" before a folder was opened.
    QString path() const { return m_path; }
    // Opens folder and rebuilds the entries, its own entry current; false (entries kept) when it cannot be opened.
    bool set_path(const QString& folder);
    // Full path of the current entry; "" when there is none.
    QString current_path() const;
    // Makes the entry standing for path current without opening it; false when none does.
    bool set_current_path(const QString& path);
    // Full paths of all entries, top to bottom.
    QStringList entry_paths() const;

protected:
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;

private:
    void item_double_clicked(QTreeWidgetItem* item);

    std::function<QString(const QString&)> m_root_of;
    QString m_path;
};
