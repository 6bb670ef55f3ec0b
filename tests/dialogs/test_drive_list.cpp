/*
 * Checks how a Linux mount table becomes a sorted list of drives, how a text is matched to one of
 * them, and how the drive list control keeps its selection. Qt Test pairs each test with the
 * function of the same name ending in _data and runs it once for each row made there. The parsing
 * rows feed raw table text and compare mount points and devices. The matching rows and the
 * control's tests share one fixed set of four drives instead, so their results don't depend on the
 * machine's real mounts.
 */
#include "controls/drive_list.h"

#include <QSignalSpy>
#include <QTest>

class test_drive_list : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void match_data();
    void match();
    void starts_on_working_folder_drive();
    void set_drive_raises_change_only_on_a_change();
    void drive_folder_and_root_of();
};

void test_drive_list::parse_data() {
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QStringList>("mount_points");
    QTest::addColumn<QStringList>("devices");
    QTest::newRow("root and kernel file systems")
        << QByteArray("proc /proc proc rw 0 0\nsysfs /sys sysfs rw 0 0\n/dev/vda / ext4 rw 0 0\n"
                      "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\ntmpfs /dev/shm tmpfs rw 0 0\n")
        << QStringList{"/"} << QStringList{"/dev/vda"};
    // Root is listed even when no line mounts it, with an empty device; later rows without a "/"
    // line expect that extra first entry too.
    QTest::newRow("root added to an empty table") << QByteArray() << QStringList{"/"} << QStringList{""};
    QTest::newRow("sorted by mount point")
        << QByteArray("/dev/b /mnt/b xfs rw 0 0\n/dev/h /home btrfs rw 0 0\n/dev/r / ext4 rw 0 0\n")
        << QStringList{"/", "/home", "/mnt/b"} << QStringList{"/dev/r", "/dev/h", "/dev/b"};
    // The table writes special characters as a backslash and three octal digits: \040 is 32, a
    // space, and \134 is 92, a backslash.
    QTest::newRow("escaped space and backslash in a mount point")
        << QByteArray("/dev/sdb1 /media/My\\040Disk vfat rw 0 0\n/dev/sdc1 /media/a\\134b exfat rw 0 0\n")
        << QStringList{"/", "/media/My Disk", "/media/a\\b"} << QStringList{"", "/dev/sdb1", "/dev/sdc1"};
    QTest::newRow("the last mount on a point hides the earlier")
        << QByteArray("/dev/sda1 /mnt ext4 rw 0 0\n/dev/sdb1 /mnt ntfs3 rw 0 0\n") << QStringList{"/", "/mnt"}
        << QStringList{"", "/dev/sdb1"};
    QTest::newRow("removable media under /run/media kept, the rest of /run not")
        << QByteArray("/dev/sdb1 /run/media/u/USB vfat rw 0 0\n/dev/sdc1 /run/other ext4 rw 0 0\n"
                      "tmpfs /run/user/1000 tmpfs rw 0 0\n")
        << QStringList{"/", "/run/media/u/USB"} << QStringList{"", "/dev/sdb1"};
    // The device's form doesn't decide: "srv:/x" and "overlay" are no /dev paths yet stay, while
    // /dev/loop0 is dropped.
    QTest::newRow("network and overlay kept, snap images and tmpfs not")
        << QByteArray("srv:/x /net/x nfs4 rw 0 0\noverlay / overlay rw 0 0\n/dev/loop0 /snap/core/1 squashfs ro 0 0\n"
                      "tmpfs /tmp tmpfs rw 0 0\n")
        << QStringList{"/", "/net/x"} << QStringList{"overlay", "srv:/x"};
    // Three fields are enough, as /dev/sda2 shows; a line with only one is skipped.
    QTest::newRow("short and empty lines skipped") << QByteArray("garbage\n\n/dev/sda1\n   \n/dev/sda2 /data ext4\n")
                                                   << QStringList{"/", "/data"} << QStringList{"", "/dev/sda2"};
}

void test_drive_list::parse() {
    QFETCH(QByteArray, table);
    QFETCH(QStringList, mount_points);
    QFETCH(QStringList, devices);
    // The view borrows the bytes of table, which lives until the test function returns.
    const std::vector<drive_entry> drives = parse_mount_table(std::string_view(table.constData(), table.size()));
    QStringList got_points;
    QStringList got_devices;
    for (const drive_entry& d : drives) {
        got_points.append(d.mount_point);
        got_devices.append(d.device);
        QVERIFY(d.label.isEmpty());
    }
    QCOMPARE(got_points, mount_points);
    QCOMPARE(got_devices, devices);
}

namespace {

// The expected indexes in match_data() are positions in this list, so its order matters. It holds
// a mount inside another, a mount point with a space, and drives with and without a label.
std::vector<drive_entry> sample_drives() {
    return {
        {"/", "/dev/a", ""}, {"/home", "/dev/b", "Data"}, {"/home/u/usb", "/dev/c", ""}, {"/mnt/a b", "/dev/d", "L"}};
}

} // namespace

void test_drive_list::match_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::newRow("root itself") << "/" << 0;
    QTest::newRow("folder on the root drive") << "/etc/ssh" << 0;
    QTest::newRow("mount point itself") << "/home" << 1;
    QTest::newRow("folder below a mount point") << "/home/u" << 1;
    // Sharing the first five characters isn't enough: after "/home" comes "w", not "/", so only
    // root holds it.
    QTest::newRow("name that only starts like a mount point") << "/homework" << 0;
    QTest::newRow("drive text with its label") << "/home [Data]" << 1;
    QTest::newRow("drive text with another label") << "/home [Other]" << 0;
    // With no label to match, " [X]" counts as part of a folder name, "usb [X]", which lies on
    // /home.
    QTest::newRow("label on a drive that has none") << "/home/u/usb [X]" << 1;
    QTest::newRow("folder named like a mount point and a space") << "/home x/y" << 0;
    QTest::newRow("folder below a mount point holding a space") << "/mnt/a b/x" << 3;
    QTest::newRow("nested mount: the longest wins") << "/home/u/usb/x" << 2;
    QTest::newRow("mount point holding a space, with label") << "/mnt/a b [L]" << 3;
    QTest::newRow("shorter name than the mount point") << "/mnt/a" << 0;
    // Without a leading "/" not even root matches, hence -1 rather than 0.
    QTest::newRow("drive letter names no drive") << "C:" << -1;
    QTest::newRow("empty text") << "" << -1;
}

void test_drive_list::match() {
    QFETCH(QString, text);
    QFETCH(int, index);
    QCOMPARE(match_drive(sample_drives(), text), index);
}

void test_drive_list::starts_on_working_folder_drive() {
    const drive_list on_home(sample_drives(), "/home/u/docs");
    QCOMPARE(on_home.drive(), QStringLiteral("/home [Data]"));
    QCOMPARE(on_home.root(), QStringLiteral("/home"));
    const drive_list on_root(sample_drives(), "/srv");
    QCOMPARE(on_root.drive(), QStringLiteral("/"));
    QCOMPARE(on_root.count(), 4);
}

void test_drive_list::set_drive_raises_change_only_on_a_change() {
    drive_list list(sample_drives(), "/home/u");
    QSignalSpy changes(&list, &drive_list::change);
    // A text that names no drive is refused, and the selection stays as it was.
    QVERIFY(!list.set_drive("C:"));
    QCOMPARE(list.drive(), QStringLiteral("/home [Data]"));
    QCOMPARE(changes.count(), 0);
    // The result tells whether the text names a drive, not whether the selection moved: the
    // current drive gives true without a signal.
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
    // The folder given at the start is kept until another drive is set; from then on the drive's
    // mount point is returned.
    QCOMPARE(list.drive_folder(), QStringLiteral("/home/u/docs"));
    QVERIFY(list.set_drive("/"));
    QCOMPARE(list.drive_folder(), QStringLiteral("/"));
    QVERIFY(list.set_drive("/home/u/usb"));
    QCOMPARE(list.drive_folder(), QStringLiteral("/home/u/usb"));
    QCOMPARE(list.root_of("/home/u/usb/photos"), QStringLiteral("/home/u/usb"));
    // The answer comes from the path alone: /home/u/usb is still selected here, yet /var gives
    // "/".
    QCOMPARE(list.root_of("/var"), QStringLiteral("/"));
}

// The Q_OBJECT class is declared in this source file, so its moc output must be included after it.
QTEST_MAIN(test_drive_list)
#include "test_drive_list.moc"
