#include "controls/drive_list.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <map>
#include <string>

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

bool is_under(std::string_view path, std::string_view tree) {
    return path.starts_with(tree) && (path.size() == tree.size() || path[tree.size()] == '/');
}

bool holds_files(std::string_view type, std::string_view mount_point) {
    if (std::find(k_file_systems.begin(), k_file_systems.end(), type) == k_file_systems.end()) {
        return false;
    }
    const bool system_tree = std::any_of(k_system_trees.begin(), k_system_trees.end(),
                                         [&](std::string_view tree) { return is_under(mount_point, tree); });
    return !system_tree || is_under(mount_point, k_media_tree);
}

// The table writes space, tab, newline and backslash in a field as \040, \011, \012, \134.
std::string unescape_octal(std::string_view field) {
    const auto is_octal = [](char c) { return c >= '0' && c <= '7'; };
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && is_octal(field[i + 1]) && is_octal(field[i + 2]) &&
            is_octal(field[i + 3])) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
            continue;
        }
        out += field[i];
    }
    return out;
}

std::vector<std::string_view> split_fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        if (i > start) {
            fields.push_back(line.substr(start, i - start));
        }
    }
    return fields;
}

// udev names the links in /dev/disk/by-label with \xHH for every byte it cannot keep.
QString unescape_label(const QString& name) {
    QByteArray bytes = QFile::encodeName(name);
    QByteArray out;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\\' && i + 3 < bytes.size() && bytes[i + 1] == 'x') {
            bool ok = false;
            const int value = bytes.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                out += static_cast<char>(value);
                i += 3;
                continue;
            }
        }
        out += bytes[i];
    }
    return QString::fromUtf8(out);
}

std::map<QString, QString> labels_by_device() {
    std::map<QString, QString> labels;
    const QFileInfoList links =
        QDir(QStringLiteral("/dev/disk/by-label")).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo& link : links) {
        labels[link.canonicalFilePath()] = unescape_label(link.fileName());
    }
    return labels;
}

// What a drive's text shows after its mount point: " [label]", or "" without a label.
QString label_suffix(const drive_entry& drive) {
    return drive.label.isEmpty() ? QString() : QStringLiteral(" [") + drive.label + u']';
}

} // namespace

std::vector<drive_entry> parse_mount_table(std::string_view table) {
    std::map<std::string, std::string> devices; // mount point -> device; sorted by mount point
    while (!table.empty()) {
        const std::size_t end = table.find('\n');
        const std::string_view line = table.substr(0, end);
        table = end == std::string_view::npos ? std::string_view() : table.substr(end + 1);
        const std::vector<std::string_view> fields = split_fields(line);
        if (fields.size() < 3) {
            continue;
        }
        const std::string mount_point = unescape_octal(fields[1]);
        if (!mount_point.starts_with('/') || !holds_files(fields[2], mount_point)) {
            continue;
        }
        devices[mount_point] = unescape_octal(fields[0]);
    }
    devices.try_emplace("/", std::string());
    std::vector<drive_entry> drives;
    drives.reserve(devices.size());
    for (const auto& [mount_point, device] : devices) {
        drives.push_back({QFile::decodeName(mount_point.c_str()), QFile::decodeName(device.c_str()), QString()});
    }
    return drives;
}

std::vector<drive_entry> system_drives() {
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    QByteArray table;
    if (mounts.open(QIODevice::ReadOnly)) {
        table = mounts.readAll();
    }
    std::vector<drive_entry> drives = parse_mount_table(std::string_view(table.constData(), table.size()));
    const std::map<QString, QString> labels = labels_by_device();
    for (drive_entry& drive : drives) {
        if (drive.device.startsWith(u'/')) {
            const auto found = labels.find(QFileInfo(drive.device).canonicalFilePath());
            if (found != labels.end()) {
                drive.label = found->second;
            }
        }
    }
    return drives;
}

QString drive_text(const drive_entry& drive) {
    return drive.mount_point + label_suffix(drive);
}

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
    if (m_drives.empty()) {
        m_drives.push_back({QStringLiteral("/"), QString(), QString()});
    }
    fill();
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

bool drive_list::set_drive(const QString& text) {
    const int index = match_drive(m_drives, text);
    if (index < 0) {
        return false;
    }
    setCurrentIndex(index);
    return true;
}

QString drive_list::drive_folder() const {
    if (match_drive(m_drives, m_working_folder) == currentIndex()) {
        return m_working_folder;
    }
    return root();
}

QString drive_list::root_of(const QString& path) const {
    const int index = match_drive(m_drives, path);
    return index < 0 ? QStringLiteral("/") : m_drives[static_cast<std::size_t>(index)].mount_point;
}
