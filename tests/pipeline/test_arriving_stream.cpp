#include "core/address_list.h"
#include "pipeline/file_run.h"
#include "tests/support/fake_list_box.h"

#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

// A host that stops the run once stop_when says so, asked at every pump.
class stopping_host final : public file_run_host {
public:
    bool sub_folders() override { return false; }
    std::string folder() override { return {}; }
    void pump() override {
        ++pumps;
        if (stop_when && stop_when()) {
            stop = true;
        }
    }
    bool stop_requested() override { return stop; }
    bool abandon_requested() override { return false; }
    void progress(std::int32_t, const std::string&) override {}
    void skipped(const std::string& path) override { skipped_paths.push_back(path); }

    std::function<bool()> stop_when;
    bool stop = false;
    int pumps = 0;
    std::vector<std::string> skipped_paths;
};

} // namespace

class test_arriving_stream : public QObject {
    Q_OBJECT

private slots:
    void init() { reset_list(); }
    void stop_while_waiting_data();
    void stop_while_waiting();
    void read_to_its_end_once();
};

void test_arriving_stream::stop_while_waiting_data() {
    QTest::addColumn<QByteArray>("given"); // what the pipe holds; its writer stays open
    QTest::addColumn<QByteArray>("merged");
    QTest::newRow("whole lines") << QByteArray("a@b.org\nc@d.org\n") << QByteArray("a@b.org\r\nc@d.org\r\n");
    QTest::newRow("an address cut where the bytes stop is dropped")
        << QByteArray("a@b.org cut@exam") << QByteArray("a@b.org\r\n");
    QTest::newRow("nothing yet") << QByteArray() << QByteArray();
}

// A pipe whose writer is still there: the run merges what came before it waits, so the
// host sees it at a pump, and a stop asked then ends the wait with no file called unread.
void test_arriving_stream::stop_while_waiting() {
    QFETCH(QByteArray, given);
    QFETCH(QByteArray, merged);
    int ends[2];
    QVERIFY(::pipe2(ends, O_CLOEXEC) == 0);
    QCOMPARE(::write(ends[1], given.constData(), static_cast<std::size_t>(given.size())), given.size());
    fake_list_box box;
    stopping_host host;
    // Every pump after the first: the first one comes before any wait, while the pipe has
    // nothing more to give, and the box must hold what came by then.
    std::string shown; // the box at the pump that stops the run
    host.stop_when = [&] {
        shown = box.text();
        return host.pumps >= 2;
    };
    const std::string path = "/dev/fd/" + std::to_string(ends[0]);
    file_run_options options;
    options.pump_interval = 1ms;

    const file_run_result r = run_named_sources({{named_source::kind::file, path}}, {"*.*"}, false, box, host, options);

    ::close(ends[0]);
    ::close(ends[1]);
    QCOMPARE(QByteArray::fromStdString(shown), merged);
    QCOMPARE(QByteArray::fromStdString(box.text()), merged);
    QVERIFY(r.stopped);
    QCOMPARE(r.found, merged.count('\n'));
    QCOMPARE(host.skipped_paths, std::vector<std::string>());
}

// A pipe read to its end is one file: named twice it is read once, and what follows it is
// read as well.
void test_arriving_stream::read_to_its_end_once() {
    int ends[2];
    QVERIFY(::pipe2(ends, O_CLOEXEC) == 0);
    const QByteArray given = "x@y.org a@b.org x@y.org";
    QCOMPARE(::write(ends[1], given.constData(), static_cast<std::size_t>(given.size())), given.size());
    ::close(ends[1]);
    fake_list_box box;
    stopping_host host;
    const std::string path = "/dev/fd/" + std::to_string(ends[0]);

    const file_run_result r = run_named_sources({{named_source::kind::file, path}, {named_source::kind::file, path}},
                                                {"*.*"}, false, box, host);

    ::close(ends[0]);
    QCOMPARE(box.text(), std::string("x@y.org\r\na@b.org\r\n"));
    QCOMPARE(r.found, 3);
    QCOMPARE(r.added, 2);
    QVERIFY(!r.stopped);
    QCOMPARE(host.skipped_paths, std::vector<std::string>());
}

QTEST_GUILESS_MAIN(test_arriving_stream)
#include "test_arriving_stream.moc"
