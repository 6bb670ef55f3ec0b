#include "fs/storage_kind.h"
#include "tests/support/temp_tree.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace temp_tree;

namespace {

// How the fake sysfs shows the device that holds the probed file.
enum class layout {
    whole_disk,    // dev/block/M:m leads to a disk with a queue
    partition,     // dev/block/M:m leads to a partition, whose disk has the queue
    disk_no_queue, // dev/block/M:m leads to a device with no queue at all
    no_entry,      // the disk is there, but dev/block has no entry for the device
};

// "M:m" of the device that holds path, as sysfs names it.
std::string device_name(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return {};
    }
    return std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev));
}

} // namespace

Q_DECLARE_METATYPE(layout)

class test_storage_kind : public QObject {
    Q_OBJECT

private slots:
    void fake_sysfs_data();
    void fake_sysfs();
    void real_sysfs_agrees_with_the_device_queue();
};

void test_storage_kind::fake_sysfs_data() {
    QTest::addColumn<layout>("shape");
    QTest::addColumn<QByteArray>("rotational");
    QTest::addColumn<bool>("path_exists");
    QTest::addColumn<bool>("expected");
    QTest::newRow("whole disk, rotational") << layout::whole_disk << QByteArray("1\n") << true << true;
    QTest::newRow("whole disk, not rotational") << layout::whole_disk << QByteArray("0\n") << true << false;
    QTest::newRow("partition of a rotational disk") << layout::partition << QByteArray("1\n") << true << true;
    QTest::newRow("partition of a disk that is not rotational")
        << layout::partition << QByteArray("0\n") << true << false;
    QTest::newRow("device without a queue") << layout::disk_no_queue << QByteArray("1\n") << true << false;
    QTest::newRow("no entry for the device") << layout::no_entry << QByteArray("1\n") << true << false;
    QTest::newRow("garbage in the flag") << layout::whole_disk << QByteArray("yes\n") << true << false;
    QTest::newRow("flag longer than one digit") << layout::whole_disk << QByteArray("11\n") << true << false;
    QTest::newRow("empty flag") << layout::whole_disk << QByteArray("") << true << false;
    QTest::newRow("path that does not exist") << layout::whole_disk << QByteArray("1\n") << false << false;
}

void test_storage_kind::fake_sysfs() {
    QFETCH(layout, shape);
    QFETCH(QByteArray, rotational);
    QFETCH(bool, path_exists);
    QFETCH(bool, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string root = temp_path(dir);
    const std::string probe = root + "/probe";
    write_file(probe, "x");
    const std::string device = device_name(probe);
    QVERIFY(!device.empty());

    // The layout of the real sysfs: dev/block/M:m is a relative link into devices/, and a
    // partition is a folder inside its disk's folder.
    const std::string sys = root + "/sys";
    QVERIFY(make_tree(dir.path(), {"sys/dev/block/", "sys/devices/disk/"}));
    if (shape != layout::disk_no_queue) {
        make_dir(sys + "/devices/disk/queue");
        write_file(sys + "/devices/disk/queue/rotational", rotational.toStdString());
    }
    std::string target = "../../devices/disk";
    if (shape == layout::partition) {
        make_dir(sys + "/devices/disk/part");
        write_file(sys + "/devices/disk/part/partition", "1\n");
        target += "/part";
    }
    if (shape != layout::no_entry) {
        make_link(target, sys + "/dev/block/" + device);
    }
    QVERIFY(!QTest::currentTestFailed());

    QCOMPARE(on_rotating_disk(path_exists ? probe : root + "/missing/probe", sys), expected);
}

void test_storage_kind::real_sysfs_agrees_with_the_device_queue() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string probe = temp_path(dir) + "/probe";
    write_file(probe, "x");
    const std::string device = device_name(probe);
    QVERIFY(!device.empty());

    QFile queue(QString::fromStdString("/sys/dev/block/" + device + "/queue/rotational"));
    if (!queue.open(QIODevice::ReadOnly)) {
        QSKIP(qPrintable("the temporary folder's device " + QString::fromStdString(device) +
                         " has no queue of its own in /sys (a partition, a virtual file system or no sysfs)"));
    }
    QCOMPARE(on_rotating_disk(probe), queue.readAll().trimmed() == "1");
}

QTEST_GUILESS_MAIN(test_storage_kind)
#include "test_storage_kind.moc"
