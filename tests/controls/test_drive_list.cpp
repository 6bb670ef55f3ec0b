/*
 * Tests how drives are picked from mounted volumes, how a drive becomes text, how a text or folder
 * leads back to a drive, and how the drive_list control keeps its selection. The picking runs on
 * made-up volume tables, apart from one test that reads the real machine. The matching and control
 * tests share sample_drives, whose order fixes the expected indexes. The control depends on text
 * and matching agreeing, because the text it shows must select the same drive when given back.
 */
#include "controls/drive_list.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using volume_table = std::vector<mounted_volume>;
// Lets a whole table of volumes stand in one column of the test data.
Q_DECLARE_METATYPE(volume_table)

class test_drive_list : public QObject {
    Q_OBJECT

private slots:
    void drives_among_data();
    void drives_among();
    void machine_drives_start_with_the_root();
    void text_data();
    void text();
    void match_data();
    void match();
    void starts_on_working_folder_drive();
    void set_drive_raises_change_only_on_a_change();
    void drive_folder_and_root_of();
};

// Each volume is written as mount point, device, file system type and label. The three expected
// lists run in parallel: position i in each of them belongs to the same drive.
void test_drive_list::drives_among_data() {
    QTest::addColumn<volume_table>("volumes");
    QTest::addColumn<QStringList>("mount_points");
    QTest::addColumn<QStringList>("devices");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("root and kernel file systems") << volume_table{{"/proc", "proc", "proc", ""},
                                                                  {"/sys", "sysfs", "sysfs", ""},
                                                                  {"/", "/dev/vda", "ext4", ""},
                                                                  {"/sys/fs/cgroup", "cgroup2", "cgroup2", ""},
                                                                  {"/dev/shm", "tmpfs", "tmpfs", ""}}
                                                  << QStringList{"/"} << QStringList{"/dev/vda"} << QStringList{""};
    // The root is always expected, so even an empty table gives one drive, with its device and
    // label left empty.
    QTest::newRow("root added when no volume is mounted")
        << volume_table{} << QStringList{"/"} << QStringList{""} << QStringList{""};
    QTest::newRow("sorted by mount point")
        << volume_table{{"/mnt/b", "/dev/b", "xfs", ""}, {"/home", "/dev/h", "btrfs", ""}, {"/", "/dev/r", "ext4", ""}}
        << QStringList{"/", "/home", "/mnt/b"} << QStringList{"/dev/r", "/dev/h", "/dev/b"} << QStringList{"", "", ""};
    // U+FF21 comes after U+1F600 in UTF-16 but before it in the bytes of the file name.
    QTest::newRow("sorted by the bytes of the mount point")
        << volume_table{{QString::fromUtf8("/mnt/\xf0\x9f\x98\x80"), "/dev/e", "vfat", ""},
                        {QString::fromUtf8("/mnt/\xef\xbc\xa1"), "/dev/a", "vfat", ""}}
        << QStringList{"/", QString::fromUtf8("/mnt/\xef\xbc\xa1"), QString::fromUtf8("/mnt/\xf0\x9f\x98\x80")}
        << QStringList{"", "/dev/a", "/dev/e"} << QStringList{"", "", ""};
    // The later mount replaces the earlier one whole, so device and label both come from
    // /dev/sdb1. The table has no "/", hence the added root with an empty device.
    QTest::newRow("the last mount on a point hides the earlier")
        << volume_table{{"/mnt", "/dev/sda1", "ext4", "Old"}, {"/mnt", "/dev/sdb1", "ntfs3", "New"}}
        << QStringList{"/", "/mnt"} << QStringList{"", "/dev/sdb1"} << QStringList{"", "New"};
    QTest::newRow("labels go with their drives")
        << volume_table{{"/home", "/dev/sda2", "btrfs", "Data"}, {"/", "/dev/sda1", "ext4", "Root disk"}}
        << QStringList{"/", "/home"} << QStringList{"/dev/sda1", "/dev/sda2"} << QStringList{"Root disk", "Data"};
    // /run/other is an ext4 volume on a real device and is still left out, so under /run the place
    // decides and not only the file system type.
    QTest::newRow("removable media under /run/media kept, the rest of /run not")
        << volume_table{{"/run/media/u/USB", "/dev/sdb1", "vfat", "USB"},
                        {"/run/other", "/dev/sdc1", "ext4", ""},
                        {"/run/user/1000", "tmpfs", "tmpfs", ""}}
        << QStringList{"/", "/run/media/u/USB"} << QStringList{"", "/dev/sdb1"} << QStringList{"", "USB"};
    // The devices "overlay" and "srv:/x" are no paths under /dev, yet their drives stay, while
    // /dev/loop0 goes. The form of the device name is therefore no test for a drive.
    QTest::newRow("network and overlay kept, snap images and tmpfs not")
        << volume_table{{"/net/x", "srv:/x", "nfs4", ""},
                        {"/", "overlay", "overlay", ""},
                        {"/snap/core/1", "/dev/loop0", "squashfs", ""},
                        {"/tmp", "tmpfs", "tmpfs", ""}}
        << QStringList{"/", "/net/x"} << QStringList{"overlay", "srv:/x"} << QStringList{"", ""};
    QTest::newRow("mount point that is no absolute path skipped")
        << volume_table{{"data", "/dev/sda2", "ext4", ""}, {"", "/dev/sda3", "ext4", ""}} << QStringList{"/"}
        << QStringList{""} << QStringList{""};
}

void test_drive_list::drives_among() {
    QFETCH(volume_table, volumes);
    QFETCH(QStringList, mount_points);
    QFETCH(QStringList, devices);
    QFETCH(QStringList, labels);
    QStringList got_points;
    QStringList got_devices;
    QStringList got_labels;
    // Splitting the drives into one list per field lets a failed comparison show which field
    // differs. The :: is needed because the slot has the same name as the function.
    for (const drive_entry& d : ::drives_among(volumes)) {
        got_points.append(d.mount_point);
        got_devices.append(d.device);
        got_labels.append(d.label);
    }
    QCOMPARE(got_points, mount_points);
    QCOMPARE(got_devices, devices);
    QCOMPARE(got_labels, labels);
}

void test_drive_list::machine_drives_start_with_the_root() {
    const volume_table volumes = mounted_volumes();
    // The volumes are checked as well as the drives, because drives_among yields a root even for
    // an empty table. The test needs a machine that reports "/" as mounted.
    QVERIFY(std::any_of(volumes.begin(), volumes.end(), [](const mounted_volume& v) { return v.mount_point == "/"; }));
    const std::vector<drive_entry> drives = system_drives();
    QVERIFY(!drives.empty());
    QCOMPARE(drives.front().mount_point, QStringLiteral("/"));
}

// A label follows the mount point after a space and in square brackets; without a label both the
// space and the brackets are left out.
void test_drive_list::text_data() {
    QTest::addColumn<QString>("mount_point");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::newRow("root without label") << "/"
                                        << ""
                                        << "/";
    QTest::newRow("label after the mount point") << "/home"
                                                 << "Data"
                                                 << "/home [Data]";
    QTest::newRow("mount point and label holding spaces") << "/mnt/a b"
                                                          << "My Disk"
                                                          << "/mnt/a b [My Disk]";
}

void test_drive_list::text() {
    QFETCH(QString, mount_point);
    QFETCH(QString, label);
    QFETCH(QString, text);
    // The device is the same in each row and appears in no expected text, so it must not show.
    QCOMPARE(drive_text({mount_point, "/dev/x", label}), text);
}

namespace {

// The indexes are 0 for "/", 1 for /home, 2 for /home/u/usb and 3 for "/mnt/a b". The set holds a
// mount inside another, a mount point with a space, and drives with and without a label. A new
// order here changes the numbers in match_data.
std::vector<drive_entry> sample_drives() {
    return {
        {"/", "/dev/a", ""}, {"/home", "/dev/b", "Data"}, {"/home/u/usb", "/dev/c", ""}, {"/mnt/a b", "/dev/d", "L"}};
}

} // namespace

// A text is either the exact text of a drive or a path. A path belongs to the longest mount point
// that equals it or is followed in it by a separator, and -1 means that no drive fits.
void test_drive_list::match_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::newRow("root itself") << "/" << 0;
    QTest::newRow("folder on the root drive") << "/etc/ssh" << 0;
    QTest::newRow("mount point itself") << "/home" << 1;
    QTest::newRow("folder below a mount point") << "/home/u" << 1;
    // After "/home" comes "w" and not a separator, so only the root contains this path.
    QTest::newRow("name that only starts like a mount point") << "/homework" << 0;
    QTest::newRow("drive text with its label") << "/home [Data]" << 1;
    // This is no drive's text, so it counts as a path. The character after "/home" is a space,
    // which leaves only the root.
    QTest::newRow("drive text with another label") << "/home [Other]" << 0;
    // The drive at /home/u/usb has no label, so its text has no brackets. Read as a path, this is
    // a folder "usb [X]" inside /home/u, which lies on drive 1.
    QTest::newRow("label on a drive that has none") << "/home/u/usb [X]" << 1;
    QTest::newRow("folder named like a mount point and a space") << "/home x/y" << 0;
    QTest::newRow("folder below a mount point holding a space") << "/mnt/a b/x" << 3;
    // The path lies below "/", "/home" and "/home/u/usb"; the deepest of them, index 2, is
    // expected.
    QTest::newRow("nested mount: the longest wins") << "/home/u/usb/x" << 2;
    QTest::newRow("mount point holding a space, with label") << "/mnt/a b [L]" << 3;
    QTest::newRow("shorter name than the mount point") << "/mnt/a" << 0;
    QTest::newRow("drive letter names no drive") << "C:" << -1;
    QTest::newRow("empty text") << "" << -1;
}

void test_drive_list::match() {
    QFETCH(QString, text);
    QFETCH(int, index);
    QCOMPARE(match_drive(sample_drives(), text), index);
}

// The second constructor argument picks the first drive the way match_drive does: /home/u/docs
// leads to /home, and /srv to the root. drive() gives the text with the label, root() the bare
// mount point.
void test_drive_list::starts_on_working_folder_drive() {
    const drive_list on_home(sample_drives(), "/home/u/docs");
    QCOMPARE(on_home.drive(), QStringLiteral("/home [Data]"));
    QCOMPARE(on_home.root(), QStringLiteral("/home"));
    const drive_list on_root(sample_drives(), "/srv");
    QCOMPARE(on_root.drive(), QStringLiteral("/"));
    QCOMPARE(on_root.count(), 4);
}

// The return value tells whether the text names a drive, and the signal tells whether the
// selection moved. Choosing the selected drive again therefore returns true without a signal.
void test_drive_list::set_drive_raises_change_only_on_a_change() {
    drive_list list(sample_drives(), "/home/u");
    QSignalSpy changes(&list, &drive_list::change);
    // A refused text must leave both the selection and the signal count untouched.
    QVERIFY(!list.set_drive("C:"));
    QCOMPARE(list.drive(), QStringLiteral("/home [Data]"));
    QCOMPARE(changes.count(), 0);
    QVERIFY(list.set_drive("/home [Data]"));
    QCOMPARE(changes.count(), 0);
    QVERIFY(list.set_drive("/mnt/a b [L]"));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(list.drive(), QStringLiteral("/mnt/a b [L]"));
    // The text a drive shows is taken back as the same drive.
    QVERIFY(list.set_drive(list.drive()));
    QCOMPARE(changes.count(), 1);
}

void test_drive_list::drive_folder_and_root_of() {
    drive_list list(sample_drives(), "/home/u/docs");
    // On the starting drive the folder is the working folder itself, not the mount point /home.
    // After a switch to another drive it is that drive's mount point.
    QCOMPARE(list.drive_folder(), QStringLiteral("/home/u/docs"));
    QVERIFY(list.set_drive("/"));
    QCOMPARE(list.drive_folder(), QStringLiteral("/"));
    QVERIFY(list.set_drive("/home/u/usb"));
    QCOMPARE(list.drive_folder(), QStringLiteral("/home/u/usb"));
    // root_of goes by the folder it is given and not by the selected drive: /home/u/usb is
    // selected here, yet /var still gives "/".
    QCOMPARE(list.root_of("/home/u/usb/photos"), QStringLiteral("/home/u/usb"));
    QCOMPARE(list.root_of("/var"), QStringLiteral("/"));
}

QTEST_MAIN(test_drive_list)
#include "test_drive_list.moc"
