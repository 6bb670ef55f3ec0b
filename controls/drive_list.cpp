/*
 * Turns the mounted file systems that Qt reports into the entries of a combo box and maps texts
 * and paths back to them. The volumes are filtered and keyed by mount point in drives_among, then
 * kept in m_drives in the same order in which fill() adds the entries, so a combo box index is
 * also an index into m_drives. Lookups from a text or path go through match_drive, which picks the
 * longest mount point that fits.
 */
#include "controls/drive_list.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>

#include <algorithm>
#include <array>
#include <map>
#include <string_view>

namespace {

// File systems that hold the user's files; everything else in the table (proc, sysfs,
// cgroup, tmpfs, squashfs images of snaps ...) is the system's own.
constexpr std::array<std::string_view, 27> k_file_systems = {
    "ext2", "ext3",  "ext4",  "xfs",  "btrfs", "zfs",     "f2fs", "jfs",      "reiserfs",
    "vfat", "msdos", "exfat", "ntfs", "ntfs3", "fuseblk", "hfs",  "hfsplus",  "iso9660",
    "udf",  "nfs",   "nfs4",  "cifs", "smb3",  "overlay", "9p",   "virtiofs", "fuse.sshfs",
};

// Mount points below these hold no user files; removable media under /run/media do.
constexpr std::array<std::string_view, 4> k_system_trees = {"/proc", "/sys", "/dev", "/run"};
constexpr std::string_view k_media_tree = "/run/media";

// tree is written without a separator at its end, as the character after the prefix must be one:
// "/dev/shm" lies under "/dev", "/devices" does not.
bool is_under(std::string_view path, std::string_view tree) {
    return path.starts_with(tree) && (path.size() == tree.size() || path[tree.size()] == '/');
}

// The type must equal a table entry exactly, letter case included.
bool holds_files(std::string_view type, std::string_view mount_point) {
    if (std::find(k_file_systems.begin(), k_file_systems.end(), type) == k_file_systems.end()) {
        return false;
    }
    const bool system_tree = std::any_of(k_system_trees.begin(), k_system_trees.end(),
                                         [&](std::string_view tree) { return is_under(mount_point, tree); });
    // "/run/media" itself lies below "/run", so it has to be let back in here:
    // "/run/media/u/stick" passes, "/run/user/1000" does not.
    return !system_tree || is_under(mount_point, k_media_tree);
}

// What a drive's text shows after its mount point: " [label]", or "" without a label.
QString label_suffix(const drive_entry& drive) {
    return drive.label.isEmpty() ? QString() : QStringLiteral(" [") + drive.label + u']';
}

// The view borrows the bytes, so the array must outlive it; drives_among keeps both of its arrays
// in named locals for that.
std::string_view view_of(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

} // namespace

std::vector<drive_entry> drives_among(const std::vector<mounted_volume>& volumes) {
    // Keyed by the mount point's bytes, so that the drives come in the order of the names
    // as the file system holds them.
    std::map<QByteArray, drive_entry> drives_by_point;
    for (const mounted_volume& volume : volumes) {
        const QByteArray mount_point = QFile::encodeName(volume.mount_point);
        const QByteArray type = volume.fs_type.toUtf8();
        // An empty or relative mount point is dropped as well, whatever its type.
        if (!mount_point.startsWith('/') || !holds_files(view_of(type), view_of(mount_point))) {
            continue;
        }
        // A later mount on the same point hides the earlier one.
        drives_by_point[mount_point] = {volume.mount_point, volume.device, volume.label};
    }
    // try_emplace leaves a "/" found among the volumes with its device and label; the bare entry
    // goes in only when there was none, so the result is never empty.
    drives_by_point.try_emplace(QByteArrayLiteral("/"), drive_entry{QStringLiteral("/"), QString(), QString()});
    std::vector<drive_entry> drives;
    drives.reserve(drives_by_point.size());
    for (auto& [mount_point, drive] : drives_by_point) {
        drives.push_back(std::move(drive));
    }
    return drives;
}

std::vector<mounted_volume> mounted_volumes() {
    std::vector<mounted_volume> volumes;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        volumes.push_back({volume.rootPath(), QFile::decodeName(volume.device()),
                           QString::fromUtf8(volume.fileSystemType()), volume.name()});
    }
    return volumes;
}

std::vector<drive_entry> system_drives() {
    return drives_among(mounted_volumes());
}

QString drive_text(const drive_entry& drive) {
    return drive.mount_point + label_suffix(drive);
}

// Tries every drive, as a nested mount also fits its parents: with "/" and "/home" listed,
// "/home/a" fits both, and the size of 5 beats 1. Between equal sizes the first drive stays.
int match_drive(const std::vector<drive_entry>& drives, const QString& text) {
    int best = -1;
    qsizetype best_size = -1;
    for (std::size_t i = 0; i < drives.size(); ++i) {
        const QString& mount_point = drives[i].mount_point;
        if (!text.startsWith(mount_point)) {
            continue;
        }
        // A space alone does not end a mount point: "/mnt/a b" is a folder of "/", not of "/mnt/a".
        const QStringView rest = QStringView(text).mid(mount_point.size());
        // "/" ends with the separator itself, so any text that starts with "/" fits it. A label
        // must agree in full: "/home [Old]" does not fit "/home" labelled "Data" and falls back to
        // "/" if that is listed.
        const bool whole = rest.isEmpty() || mount_point.endsWith(u'/') || rest.startsWith(u'/') ||
                           (!drives[i].label.isEmpty() && rest == label_suffix(drives[i]));
        if (whole && mount_point.size() > best_size) {
            best = static_cast<int>(i);
            best_size = mount_point.size();
        }
    }
    return best;
}

drive_list::drive_list(QWidget* parent) : drive_list(system_drives(), QDir::currentPath(), parent) {}

drive_list::drive_list(std::vector<drive_entry> drives, const QString& working_folder, QWidget* parent)
    : QComboBox(parent), m_drives(std::move(drives)), m_working_folder(working_folder) {
    // fill() selects entry 0 when nothing matches, so there has to be at least one drive.
    if (m_drives.empty()) {
        m_drives.push_back({QStringLiteral("/"), QString(), QString()});
    }
    fill();
    // Connected after fill(), so that adding the entries and choosing the starting drive do not
    // raise change().
    connect(this, &QComboBox::currentIndexChanged, this, &drive_list::change);
}

void drive_list::fill() {
    for (const drive_entry& drive : m_drives) {
        addItem(drive_text(drive));
    }
    const int start = match_drive(m_drives, m_working_folder);
    setCurrentIndex(start < 0 ? 0 : start);
}

QString drive_list::drive() const {
    return currentText();
}

QString drive_list::root() const {
    const int index = currentIndex();
    return index < 0 ? QStringLiteral("/") : m_drives[static_cast<std::size_t>(index)].mount_point;
}

// A path below a mount point selects its drive too, as match_drive accepts it. When that drive is
// already current the index stays the same and change() is not raised, but the result is still
// true.
bool drive_list::set_drive(const QString& text) {
    const int index = match_drive(m_drives, text);
    if (index < 0) {
        return false;
    }
    setCurrentIndex(index);
    return true;
}

QString drive_list::drive_folder() const {
    // Worked out anew at each call, so it follows the selection: with "/" and "/home" listed and
    // "/home/a" as the working folder, the result is "/home/a" while "/home" is current and "/"
    // while the root is.
    if (match_drive(m_drives, m_working_folder) == currentIndex()) {
        return m_working_folder;
    }
    return root();
}

// Compares text only and leaves the current drive alone; links and ".." in path are not resolved.
QString drive_list::root_of(const QString& path) const {
    const int index = match_drive(m_drives, path);
    return index < 0 ? QStringLiteral("/") : m_drives[static_cast<std::size_t>(index)].mount_point;
}
