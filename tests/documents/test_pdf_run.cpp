// PDFs read by a file run, on one thread and on many: the reader of each PDF starts clean
// whatever the other workers hold at the moment (libc's locks among them), so the list is
// the one thread's every time; and a PDF whose reader hangs, dies or runs out of memory is
// named as a file that cannot be read, keeps the pages read before, and the run goes on.

#include "core/address_list.h"
#include "documents/inside_reader.h"
#include "documents/pdf_text.h"
#include "pipeline/file_run.h"
#include "tests/documents/document_fixtures.h"
#include "tests/support/fake_list_box.h"
#include "tests/support/temp_tree.h"

#include <QTemporaryDir>
#include <QTest>

#include <iconv.h>
#include <locale.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using pdf_text_internals::child_fault;
using strings = std::vector<std::string>;

Q_DECLARE_METATYPE(child_fault)

namespace {

class host final : public file_run_host {
public:
    bool sub_folders() override { return false; }
    std::string folder() override { return tfo; }
    void pump() override {}
    bool stop_requested() override { return false; }
    bool abandon_requested() override { return false; }
    void progress(std::int32_t, const std::string&) override {}
    void skipped(const std::string& path) override { skipped_paths.push_back(path); }

    std::string tfo;
    strings skipped_paths;
};

// Threads that take libc's locks over and over while they run: the time-zone lock (as a zip
// member's time is converted), the locale's, the user database's and iconv's, one thread
// each (ThreadSanitizer does not see libc's own locks, and would take two threads in tzset
// for a race). Not the environment's: a write to the environment while another thread reads
// it (as starting a helper does) is a race whatever the locks, and the program writes none.
class lock_takers {
public:
    explicit lock_takers(int threads) {
        for (int i = 0; i < threads; ++i) {
            m_threads.emplace_back([this, i] { take(i); });
        }
    }
    ~lock_takers() {
        m_end = true;
        for (std::thread& t : m_threads) {
            t.join();
        }
    }
    lock_takers(const lock_takers&) = delete;
    lock_takers& operator=(const lock_takers&) = delete;

private:
    void take(int which) {
        while (!m_end.load(std::memory_order_relaxed)) {
            switch (which) {
            case 0: {
                const std::time_t t = std::time(nullptr);
                std::tm tm{};
                ::tzset();
                ::localtime_r(&t, &tm);
                break;
            }
            case 1:
                if (const locale_t l = ::newlocale(LC_ALL_MASK, "C.UTF-8", nullptr); l != nullptr) {
                    ::freelocale(l);
                }
                break;
            case 2:
                ::getpwnam("root");
                break;
            case 3:
                if (const iconv_t cd = ::iconv_open("UTF-8", "ISO-8859-1"); cd != reinterpret_cast<iconv_t>(-1)) {
                    ::iconv_close(cd);
                }
                break;
            }
        }
    }

    std::atomic<bool> m_end{false};
    std::vector<std::thread> m_threads;
};

struct run_outcome {
    std::string list;
    strings skipped;
};

run_outcome run(const std::string& root, unsigned threads, std::chrono::milliseconds pdf_time) {
    reset_list();
    fake_list_box box;
    host h;
    h.tfo = root;
    file_run_options options;
    options.threads = threads;
    options.one_reader_for = [](const std::string&) { return false; };
    options.make_documents = [pdf_time] {
        reading_limits limits;
        limits.max_document_time = pdf_time;
        return std::make_unique<inside_reader>(limits);
    };
    run_file_extraction({"*.pdf"}, box, h, options);
    return {copy_text(g_emails), h.skipped_paths};
}

// No helper of the reader is left, running or unreaped.
bool no_child_left() {
    return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

} // namespace

class test_pdf_run : public QObject {
    Q_OBJECT

private slots:
    void init() { pdf_text_internals::set_child_fault(child_fault::none); }
    void cleanup() { pdf_text_internals::set_child_fault(child_fault::none); }

    // Fifty one-page PDFs, each with an address of its own: every thread count, with or
    // without other threads taking libc's locks throughout, gives the list of one thread.
    void many_threads_read_what_one_reads_data() {
        QTest::addColumn<unsigned>("threads");
        QTest::addColumn<int>("lock_threads"); // up to 4
        QTest::addColumn<int>("rounds");
        QTest::newRow("one thread") << 1U << 0 << 1;
        QTest::newRow("eight threads") << 8U << 0 << 2;
        QTest::newRow("eight threads beside lock takers") << 8U << 4 << 3;
        QTest::newRow("fifteen threads beside lock takers") << 15U << 4 << 3;
    }
    void many_threads_read_what_one_reads() {
        QFETCH(unsigned, threads);
        QFETCH(int, lock_threads);
        QFETCH(int, rounds);
        const QTemporaryDir dir;
        const std::string root = temp_tree::temp_path(dir);
        for (int i = 0; i < 50; ++i) {
            const QString address = QStringLiteral("reader%1@pdf%1.org").arg(i);
            temp_tree::write_file(root + "/doc" + std::to_string(i) + ".pdf",
                                  pdf_fixture::written_pdf({{QStringLiteral("Write to ") + address}}).toStdString());
        }
        const run_outcome one = run(root, 1, reading_limits{}.max_document_time);
        QCOMPARE(one.skipped, strings());
        for (int i = 0; i < 50; ++i) {
            QVERIFY2(one.list.find("reader" + std::to_string(i) + "@pdf" + std::to_string(i) + ".org\r\n") !=
                         std::string::npos,
                     one.list.c_str());
        }

        const lock_takers takers(lock_threads);
        for (int round = 0; round < rounds; ++round) {
            const run_outcome got = run(root, threads, reading_limits{}.max_document_time);
            QCOMPARE(got.skipped, strings());
            QCOMPARE(got.list, one.list);
        }
        QVERIFY(no_child_left());
    }

    // One PDF of two pages whose reader goes wrong before its second page, among PDFs of
    // one page: it is named, its first page stays, and every other PDF is read.
    void a_failing_reader_is_named_and_the_run_goes_on_data() {
        QTest::addColumn<child_fault>("fault");
        QTest::addColumn<unsigned>("threads");
        QTest::newRow("loops past the time limit, one thread") << child_fault::hang_before_second_page << 1U;
        QTest::newRow("loops past the time limit, eight threads") << child_fault::hang_before_second_page << 8U;
        QTest::newRow("killed by a signal, one thread") << child_fault::abort_before_second_page << 1U;
        QTest::newRow("killed by a signal, eight threads") << child_fault::abort_before_second_page << 8U;
        QTest::newRow("over its memory limit, one thread") << child_fault::grab_memory_before_second_page << 1U;
        QTest::newRow("over its memory limit, eight threads") << child_fault::grab_memory_before_second_page << 8U;
    }
    void a_failing_reader_is_named_and_the_run_goes_on() {
        QFETCH(child_fault, fault);
        QFETCH(unsigned, threads);
        const QTemporaryDir dir;
        const std::string root = temp_tree::temp_path(dir);
        for (int i = 0; i < 6; ++i) {
            temp_tree::write_file(
                root + "/one" + std::to_string(i) + ".pdf",
                pdf_fixture::written_pdf({{QStringLiteral("page of one%1@x.org").arg(i)}}).toStdString());
        }
        const std::string failing = root + "/two_pages.pdf";
        temp_tree::write_file(failing,
                              pdf_fixture::written_pdf({{"first ann@x.org"}, {"second bob@y.org"}}).toStdString());

        pdf_text_internals::set_child_fault(fault);
        const run_outcome got = run(root, threads, 2s);
        QCOMPARE(got.skipped, strings{failing});
        QVERIFY2(got.list.find("ann@x.org\r\n") != std::string::npos, got.list.c_str());
        QVERIFY2(got.list.find("bob@y.org") == std::string::npos, got.list.c_str());
        for (int i = 0; i < 6; ++i) {
            QVERIFY2(got.list.find("one" + std::to_string(i) + "@x.org\r\n") != std::string::npos, got.list.c_str());
        }
        QVERIFY(no_child_left());
    }
};

QTEST_MAIN(test_pdf_run)
#include "test_pdf_run.moc"
