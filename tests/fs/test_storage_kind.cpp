#include "fs/storage_kind.h"
#include "tests/support/temp_tree.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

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
    void virtual_and_stacked_disks_data();
    void virtual_and_stacked_disks();
    void page_cache_probe();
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

    const QString block = QString::fromStdString("/sys/dev/block/" + device);
    QFile queue(block + "/queue/rotational");
    if (!queue.open(QIODevice::ReadOnly)) {
        QSKIP(qPrintable("the temporary folder's device " + QString::fromStdString(device) +
                         " has no queue of its own in /sys (a partition, a virtual file system or no sysfs)"));
    }
    const bool flag = queue.readAll().trimmed() == "1";
    const QString driver = QFileInfo(block + "/device/driver").symLinkTarget();
    if (flag && !driver.contains(QLatin1String("virtio"))) {
        QSKIP("the temporary folder's disk is rotating and no virtio disk: whether it is real, only its model tells");
    }
    // A disk that is not rotating, or a virtio disk whatever it says, is read by many threads.
    QVERIFY(!on_rotating_disk(probe));
}

// How a fake disk of the table below is shown: its driver, its vendor and model as the SCSI layer
// gives them, where it sits in the devices tree, and whether the probed file's device is the disk
// itself or a device-mapper volume over it.
void test_storage_kind::virtual_and_stacked_disks_data() {
    QTest::addColumn<QString>("folder"); // below devices/, where the disk sits
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("vendor");
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("under_volume"); // the file lies on a dm volume whose member is the disk
    QTest::addColumn<bool>("expected");
    QTest::newRow("virtio disk calling itself rotating") << "pci0000:00/0000:00:02.0/virtio1/block/vda"
                                                         << "virtio_blk"
                                                         << ""
                                                         << "" << false << false;
    QTest::newRow("Xen disk") << "vbd-51712/block/xvda"
                              << "vbd"
                              << ""
                              << "" << false << false;
    QTest::newRow("NVMe disk") << "pci0000:00/nvme/nvme0/nvme0n1"
                               << "nvme"
                               << ""
                               << "" << false << false;
    QTest::newRow("SCSI disk emulated by QEMU") << "pci0000:00/host0/target0:0:0/0:0:0:0/block/sda"
                                                << "sd"
                                                << "ATA"
                                                << "QEMU HARDDISK" << false << false;
    QTest::newRow("SCSI disk emulated by VMware") << "pci0000:00/host0/target0:0:0/0:0:0:0/block/sda"
                                                  << "sd"
                                                  << "VMware"
                                                  << "Virtual disk" << false << false;
    QTest::newRow("SCSI disk of Hyper-V") << "vmbus/host0/target0:0:0/0:0:0:0/block/sda"
                                          << "sd"
                                          << "Msft"
                                          << "Virtual Disk" << false << false;
    QTest::newRow("real rotating SATA disk") << "pci0000:00/ata1/host0/target0:0:0/0:0:0:0/block/sda"
                                             << "sd"
                                             << "ATA"
                                             << "ST1000DM003-1CH1" << false << true;
    QTest::newRow("device-mapper volume over a real rotating disk")
        << "pci0000:00/ata1/host0/target0:0:0/0:0:0:0/block/sda"
        << "sd"
        << "ATA"
        << "WDC WD40EFRX" << true << true;
    QTest::newRow("device-mapper volume over a virtio disk") << "pci0000:00/0000:00:02.0/virtio1/block/vda"
                                                             << "virtio_blk"
                                                             << ""
                                                             << "" << true << false;
    QTest::newRow("loop device") << "virtual/block/loop0"
                                 << ""
                                 << ""
                                 << "" << false << false;
}

void test_storage_kind::virtual_and_stacked_disks() {
    QFETCH(QString, folder);
    QFETCH(QString, driver);
    QFETCH(QString, vendor);
    QFETCH(QString, model);
    QFETCH(bool, under_volume);
    QFETCH(bool, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string root = temp_path(dir);
    const std::string probe = root + "/probe";
    write_file(probe, "x");
    const std::string device = device_name(probe);
    QVERIFY(!device.empty());

    // As the kernel lays it out: the disk's folder has its queue, a link "device" to the
    // device that holds it (whose "driver" links into the bus's drivers) and, for SCSI, the
    // vendor and model beside it; a volume lists its members under slaves/.
    const std::string sys = root + "/sys";
    const std::string disk = sys + "/devices/" + folder.toStdString();
    QVERIFY(make_tree(dir.path(), {"sys/dev/block/", "sys/bus/drivers/", "sys/devices/virtual/block/dm-0/queue/",
                                   "sys/devices/virtual/block/dm-0/slaves/"}));
    QVERIFY(make_tree(dir.path(), {"sys/devices/" + folder + "/queue/", "sys/devices/" + folder + "/hw/"}));
    write_file(disk + "/queue/rotational", "1\n");
    make_link("hw", disk + "/device");
    if (!driver.isEmpty()) {
        make_dir(sys + "/bus/drivers/" + driver.toStdString());
        make_link(sys + "/bus/drivers/" + driver.toStdString(), disk + "/hw/driver");
    }
    if (!vendor.isEmpty()) {
        write_file(disk + "/hw/vendor", vendor.toStdString() + "  \n");
        write_file(disk + "/hw/model", model.toStdString() + "\n");
    }
    if (under_volume) {
        // The kernel derives a volume's own flag from its members, so it says rotating too.
        write_file(sys + "/devices/virtual/block/dm-0/queue/rotational", "1\n");
        make_link(disk, sys + "/devices/virtual/block/dm-0/slaves/member");
        make_link(sys + "/devices/virtual/block/dm-0", sys + "/dev/block/" + device);
    } else {
        make_link(disk, sys + "/dev/block/" + device);
    }
    QVERIFY(!QTest::currentTestFailed());

    QCOMPARE(on_rotating_disk(probe, sys), expected);
}

// A file just written is in the page cache; once the kernel has been told its pages are not
// needed, they are not, unless the file system keeps files in memory alone.
void test_storage_kind::page_cache_probe() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string path = temp_path(dir) + "/data";
    write_file(path, std::string(std::size_t{256} << 10, 'a'));
    QVERIFY(in_page_cache(path));
    QVERIFY(in_page_cache(temp_path(dir) + "/missing"));
    write_file(temp_path(dir) + "/empty", "");
    QVERIFY(in_page_cache(temp_path(dir) + "/empty"));

    const int fd = ::open(path.c_str(), O_RDONLY);
    QVERIFY(fd >= 0);
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
    if (in_page_cache(path)) {
        QSKIP("the temporary folder's file system keeps the file in memory (tmpfs or the like)");
    }
    QVERIFY(!in_page_cache(path));
}

QTEST_GUILESS_MAIN(test_storage_kind)
#include "test_storage_kind.moc"
