#pragma once

#include <QComboBox>
#include <QString>

#include <vector>

// What stands for a drive on Linux: a mounted file system that holds files.
struct drive_entry {
    QString mount_point; // full path, "/" for the root file system
    QString device;      // as the system names it, e.g. "/dev/sda1"
    QString label;       // the file system's label; "" when it has none
};

// A mounted file system as the system reports it (QStorageInfo on this machine, a table
// in the tests).
struct mounted_volume {
    QString mount_point;
    QString device;
    QString fs_type; // e.g. "ext4", "nfs4", "fuse.sshfs"
    QString label;   // "" when it has none
};

// The drives among volumes (listed in their order of mounting): disk, network and overlay file
// systems, none below /proc, /sys, /dev or /run (but /run/media, where removable media
// go), one per mount point (the last mount wins, as it hides the earlier), sorted by
// mount point; "/" is always one.
std::vector<drive_entry> drives_among(const std::vector<mounted_volume>& volumes);

// The volumes this machine has mounted, in their order of mounting.
std::vector<mounted_volume> mounted_volumes();

// The drives of this machine, with their labels.
std::vector<drive_entry> system_drives();

// The text a drive shows: its mount point, then " [label]" when it has a label.
QString drive_text(const drive_entry& drive);

// Index of the drive whose mount point is the longest leading match of text: text equals the
// mount point, goes on with "/", or is the drive's text with its label ("/home" matches "/home/a"
// and "/home [Data]", not "/homework" nor "/home x"); -1 for none.
int match_drive(const std::vector<drive_entry>& drives, const QString& text);

// Drive1: a drop-down list of the drives. It starts on the drive of the working folder
// and raises change() whenever its current drive changes, before the change returns.
class drive_list final : public QComboBox {
    Q_OBJECT

public:
    // The machine's drives.
    explicit drive_list(QWidget* parent = nullptr);
    // The given drives (not empty), with working_folder as the working folder.
    drive_list(std::vector<drive_entry> drives, const QString& working_folder, QWidget* parent = nullptr);

    // The current drive's text.
    QString drive() const;
    // The current drive's mount point.
    QString root() const;
    // Makes the drive named by text current; false (and the current drive kept) when text names none.
    bool set_drive(const QString& text);
    // The folder that opening the current drive shows: the working folder when it lies on that drive, its root
    // otherwise.
    QString drive_folder() const;
    // The mount point of the drive that holds path; "/" when no drive does.
    QString root_of(const QString& path) const;

signals:
    void change();

private:
    void fill();

    std::vector<drive_entry> m_drives;
    QString m_working_folder;
};
