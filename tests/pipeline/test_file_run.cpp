#include "core/address_list.h"
#include "core/module1.h"
#include "fs/file_reader.h"
#include "pipeline/file_listing.h"
#include "pipeline/file_run.h"
#include "tests/support/fake_list_box.h"
#include "tests/support/temp_tree.h"

#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <unordered_set>

using namespace temp_tree;
using strings = std::vector<std::string>;

Q_DECLARE_METATYPE(strings)

using namespace std::chrono_literals;

namespace {

// The window as the run sees it: the source fields, the pump and the stop request are
// whatever the test makes them.
class fake_host final : public file_run_host {
public:
    bool sub_folders() override { return cs; }
    std::string folder() override {
        ++folder_reads;
        return next_folder ? next_folder() : tfo;
    }
    void pump() override {
        ++pumps;
        if (on_pump) {
            on_pump();
        }
    }
    bool stop_requested() override { return stop ? stop() : false; }
    bool abandon_requested() override { return abandon; }
    void progress(std::int32_t files_read, const std::string& path) override {
        progress_shown.emplace_back(files_read, path);
    }
    void progress_detail(const run_progress& p) override {
        if (on_detail) {
            on_detail(p);
        }
        QByteArray d = p.listing ? "listing " : "";
        d += QByteArray::number(p.files_read) + "/" + QByteArray::number(p.files_listed) + " files " +
             QByteArray::number(p.bytes_read) + "/" + QByteArray::number(p.bytes_listed) + " bytes";
        details.push_back(d.toStdString());
    }

    bool cs = false;
    std::string tfo;
    std::function<std::string()> next_folder;
    std::function<void()> on_pump;
    std::function<void(const run_progress&)> on_detail;
    std::function<bool()> stop;
    bool abandon = false;
    int folder_reads = 0;
    int pumps = 0;
    std::vector<std::pair<std::int32_t, std::string>> progress_shown;
    strings details; // each progress_detail, as "[listing ]F/L files B/T bytes"
};

// Hands out scripted chunks in place of the files' bytes, by file name; a chunk without
// bytes is a read error. Reading a chunk takes the time the script gives it, on a clock
// of the reader's own, so the tests decide where the run's pumps fall. A name without a
// script cannot be opened.
class scripted_reader final : public chunk_reader {
public:
    struct chunk {
        std::optional<std::string> bytes;
        std::chrono::milliseconds takes{0};
    };

    bool open(const std::string& path) override {
        const auto it = files.find(path.substr(path.rfind('/') + 1));
        if (it == files.end()) {
            return false;
        }
        opened.push_back(it->first);
        m_chunks = &it->second;
        m_next = 0;
        return true;
    }
    std::optional<std::string_view> next() override {
        if (m_chunks == nullptr) {
            return std::nullopt;
        }
        if (m_next == m_chunks->size()) {
            return std::string_view();
        }
        ++chunks_read;
        const chunk& c = (*m_chunks)[m_next++];
        now += c.takes;
        return c.bytes ? std::optional<std::string_view>(*c.bytes) : std::nullopt;
    }
    void close() noexcept override { m_chunks = nullptr; }

    // The run's options with this reader and its clock, pumping as often as given.
    file_run_options options(std::chrono::milliseconds pump_interval) {
        file_run_options o;
        o.pump_interval = pump_interval;
        o.clock = [this] { return now; };
        o.reader = this;
        return o;
    }

    std::map<std::string, std::vector<chunk>> files;
    strings opened;
    int chunks_read = 0;
    std::chrono::steady_clock::time_point now;

private:
    const std::vector<chunk>* m_chunks = nullptr;
    std::size_t m_next = 0;
};

using chunks = std::vector<scripted_reader::chunk>;

strings first_seen(const strings& all) {
    strings out;
    std::unordered_set<std::string> seen;
    for (const std::string& s : all) {
        if (seen.insert(s).second) {
            out.push_back(s);
        }
    }
    return out;
}

std::string lines(const strings& emails) {
    std::string t;
    for (const std::string& e : emails) {
        t += e + "\r\n";
    }
    return t;
}

} // namespace

class test_file_run : public QObject {
    Q_OBJECT

private slots:
    void init();
    void file_matched_twice_is_read_once_data();
    void file_matched_twice_is_read_once();
    void files_are_merged_in_listing_order();
    void name_entry_matches_in_every_folder_below();
    void empty_and_utf16_files_yield_nothing();
    void name_that_is_not_utf8_is_read();
    void missing_folder_gives_nothing_data();
    void missing_folder_gives_nothing();
    void address_across_chunk_boundaries();
    void source_fields_read_afresh_per_entry();
    void unreadable_file_is_skipped();
    void file_replaced_by_fifo_is_skipped();
    void read_error_after_a_merge_in_the_file();
    void list_commands_from_the_pump_mid_file_data();
    void list_commands_from_the_pump_mid_file();
    void stop_in_the_middle_of_a_file_data();
    void stop_in_the_middle_of_a_file();
    void stop_during_walk_reads_nothing();
    void walk_of_empty_folders_answers_the_window_data();
    void walk_of_empty_folders_answers_the_window();
    void progress_shown_at_most_every_interval();
    void progress_detail_of_each_entry_data();
    void progress_detail_of_each_entry();
    void named_sources_report_their_entries();

private:
    fake_list_box m_box;
};

void test_file_run::init() {
    reset_list();
    m_box.clear();
}

void test_file_run::file_matched_twice_is_read_once_data() {
    QTest::addColumn<bool>("cs");
    QTest::addColumn<std::string>("in_folder");
    QTest::newRow("same folder, flat") << false << std::string();
    QTest::newRow("same folder, sub-folders on") << true << std::string();
    QTest::newRow("sub-folder, sub-folders on") << true << std::string("/sub");
}

// "*.*" and the file's own name (in another case too) both match it: its addresses count once.
void test_file_run::file_matched_twice_is_read_once() {
    QFETCH(bool, cs);
    QFETCH(std::string, in_folder);
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    if (!in_folder.empty()) {
        make_dir(f + in_folder);
    }
    write_file(f + in_folder + "/list.txt", "a@x.com b@y.org a@x.com");
    fake_host host;
    host.cs = cs;
    host.tfo = f;

    const file_run_result r = run_file_extraction({"*.*", "list.txt", "*.TXT"}, m_box, host);
    QCOMPARE(r.found, 3);
    QCOMPARE(r.added, 2);
    QVERIFY(!r.stopped);
    QCOMPARE(g_emails, (strings{"a@x.com", "b@y.org"}));
    QCOMPARE(m_box.text(), std::string("a@x.com\r\nb@y.org\r\n"));
    QCOMPARE(host.folder_reads, 3);
}

void test_file_run::files_are_merged_in_listing_order() {
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    write_file(f + "/one.txt", "p@one.com q@both.com");
    write_file(f + "/two.txt", "r@two.com q@both.com");
    write_file(f + "/skip.dat", "s@dat.com");
    make_dir(f + "/sub");
    write_file(f + "/sub/three.txt", "t@three.com");
    g_emails = {"q@both.com"};
    g_total = 1;
    fake_host host;
    host.cs = true;
    host.tfo = f;

    const file_run_result r = run_file_extraction({"*.txt"}, m_box, host);
    strings expected{"q@both.com"};
    for (const std::string& n : in_listing_order(f, {"one.txt", "two.txt"})) {
        expected.push_back(n == "one.txt" ? "p@one.com" : "r@two.com");
    }
    expected.push_back("t@three.com");
    QCOMPARE(g_emails, expected);
    QCOMPARE(r.found, 5);
    QCOMPARE(r.added, 3);
    QCOMPARE(g_total, 4);
    QCOMPARE(g_matched_files.size(), std::size_t{4});
}

void test_file_run::name_entry_matches_in_every_folder_below() {
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    make_dir(f + "/a");
    make_dir(f + "/a/b");
    write_file(f + "/x.txt", "top@x.com");
    write_file(f + "/a/b/X.TXT", "deep@x.com");
    write_file(f + "/a/y.txt", "no@y.com");
    fake_host host;
    host.cs = true;
    host.tfo = f;

    const file_run_result r = run_file_extraction({"x.txt"}, m_box, host);
    QCOMPARE(r.found, 2);
    QCOMPARE(g_emails, (strings{"top@x.com", "deep@x.com"}));
}

void test_file_run::empty_and_utf16_files_yield_nothing() {
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    write_file(f + "/empty.txt", "");
    const std::u16string wide = u"\xfeff"
                                u"mail me at wide@example.com today";
    write_file(f + "/wide.txt", std::string_view(reinterpret_cast<const char*>(wide.data()), wide.size() * 2));
    fake_host host;
    host.tfo = f;
    g_emails = {"kept@x.com"};
    g_total = 1;

    const file_run_result r = run_file_extraction({"*.*"}, m_box, host);
    QCOMPARE(r.found, 0);
    QCOMPARE(r.added, 0);
    QCOMPARE(g_emails, strings{"kept@x.com"});
    QCOMPARE(g_matched_files.size(), std::size_t{3});
}

void test_file_run::name_that_is_not_utf8_is_read() {
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    const removed_at_end odd(f + "/\xff\xfe latin1 \xe9.txt");
    write_file(odd.path, "odd@name.com");
    fake_host host;
    host.tfo = f + "/";

    const file_run_result r = run_file_extraction({"*.*"}, m_box, host);
    QCOMPARE(r.found, 1);
    QCOMPARE(g_emails, strings{"odd@name.com"});
    QCOMPARE(g_matched_files, (strings{"", f + "/\xff\xfe latin1 \xe9.txt"}));
}

void test_file_run::missing_folder_gives_nothing_data() {
    QTest::addColumn<bool>("cs");
    QTest::newRow("flat") << false;
    QTest::newRow("sub-folders on") << true;
}

void test_file_run::missing_folder_gives_nothing() {
    QFETCH(bool, cs);
    QTemporaryDir tmp;
    fake_host host;
    host.cs = cs;
    host.tfo = temp_path(tmp) + "/gone";
    const file_run_result r = run_file_extraction({"*.*", "a.txt"}, m_box, host);
    QCOMPARE(r.found, 0);
    QVERIFY(!r.stopped);
    QCOMPARE(g_matched_files, strings{""});
    QCOMPARE(host.pumps, 0);
}

// Twenty-odd MiB of mail-like text with addresses placed across every chunk boundary: the run
// finds exactly what the scanner finds in the whole text at once.
void test_file_run::address_across_chunk_boundaries() {
    constexpr std::size_t k_chunk = std::size_t{1} << 20;
    std::mt19937 rng(7);
    // About one "@" in 60 characters, like mail text.
    const std::string_view alphabet = "abcdefghij.-_ \r\n,;<>@ 0123456789XYZ   klmnopqrstuvwxyz      .  ";
    std::string text(22 * k_chunk + 777, ' ');
    for (char& c : text) {
        c = alphabet[rng() % alphabet.size()];
    }
    // Each of the first twenty boundaries cuts one address at one place: before, on and
    // after the "@" and at both of its ends.
    const strings straddling{"left.part@right.part.com", "a@b", "long.user.name@host", "x@chunk-edge.org"};
    for (std::size_t edge = 1; edge <= 20; ++edge) {
        const std::string placed = " " + straddling[edge % 4] + " ";
        const std::size_t at = placed.find('@');
        const std::size_t offsets[] = {1, at - 1, at, at + 1, placed.size() - 2};
        text.replace(edge * k_chunk - offsets[(edge / 4) % 5], placed.size(), placed);
    }
    text.replace(21 * k_chunk - 3, 8, " q@w.e  ");
    text.replace(22 * k_chunk - 4, 9, " @@ z@z  ");

    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    write_file(f + "/big.txt", text);
    fake_host host;
    host.tfo = f;

    const file_run_result r = run_file_extraction({"big.txt"}, m_box, host);
    const strings whole = module1::extract_emails(std::string_view(text));
    QVERIFY(whole.size() > 1000);
    QCOMPARE(r.found, static_cast<std::int32_t>(whole.size()));
    QCOMPARE(g_emails, first_seen(whole));
    QCOMPARE(m_box.text(), lines(first_seen(whole)));
}

// A folder chosen in the middle of a run reaches the run at its next entry.
void test_file_run::source_fields_read_afresh_per_entry() {
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    make_dir(f + "/one");
    make_dir(f + "/two");
    make_dir(f + "/two/deep");
    write_file(f + "/one/a.txt", "one@a.com");
    write_file(f + "/two/a.txt", "two@a.com");
    write_file(f + "/two/deep/a.txt", "deep@a.com");
    const strings folders{f + "/one", f + "/two", f + "/two"};
    fake_host host;
    host.next_folder = [&] { return folders[static_cast<std::size_t>(host.folder_reads - 1)]; };

    const file_run_result r = run_file_extraction({"a.txt", "a.txt", "A.TXT"}, m_box, host);
    QCOMPARE(r.found, 2);
    QCOMPARE(g_emails, (strings{"one@a.com", "two@a.com"}));

    reset_list();
    host.folder_reads = 0;
    host.next_folder = [&] {
        host.cs = host.folder_reads == 2;
        return folders[static_cast<std::size_t>(host.folder_reads - 1)];
    };
    const file_run_result again = run_file_extraction({"a.txt", "a.txt"}, m_box, host);
    QCOMPARE(again.found, 3);
    QCOMPARE(g_emails, (strings{"one@a.com", "two@a.com", "deep@a.com"}));
}

// Root reads everything whatever the permission bits, so as root the run reads with the
// file-system identity of an unprivileged user, which drops the override.
void test_file_run::unreadable_file_is_skipped() {
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    QVERIFY(::chmod(f.c_str(), 0755) == 0);
    write_file(f + "/a.txt", "before@x.com");
    write_file(f + "/locked.txt", "secret@x.com");
    write_file(f + "/z.txt", "after@x.com");
    QVERIFY(::chmod((f + "/locked.txt").c_str(), 0) == 0);
    const bool as_root = ::geteuid() == 0;
    if (as_root) {
        ::setfsuid(65534);
    }
    auto readable = [](const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        if (fd >= 0) {
            ::close(fd);
        }
        return fd >= 0;
    };
    const bool locked_readable = readable(f + "/locked.txt");
    const bool others_readable = readable(f + "/a.txt");
    if (locked_readable || !others_readable) {
        if (as_root) {
            ::setfsuid(0);
        }
        QSKIP("permission bits cannot make one file of the temporary folder unreadable for this user");
    }
    fake_host host;
    host.tfo = f;
    const file_run_result r = run_file_extraction({"*.txt"}, m_box, host);
    if (as_root) {
        ::setfsuid(0);
    }
    QCOMPARE(r.found, 2);
    QVERIFY(!r.stopped);
    QCOMPARE(g_emails.size(), std::size_t{2});
    QVERIFY(std::find(g_emails.begin(), g_emails.end(), "secret@x.com") == g_emails.end());
    QCOMPARE(status_summary(r.found, r.added, g_total),
             std::string("2 Email Address found, 2 added, 0 duplicated.        Total: 2"));
}

// A listed file that turns into a FIFO before it is read neither blocks the run nor counts.
void test_file_run::file_replaced_by_fifo_is_skipped() {
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    write_file(f + "/a.txt", "a@x.com");
    write_file(f + "/b.txt", "b@x.com");
    const strings order = in_listing_order(f, {"a.txt", "b.txt"});
    fake_host host;
    host.cs = true;
    host.tfo = f;
    host.on_pump = [&] {
        if (host.pumps == 2) {
            QVERIFY(::unlink((f + "/" + order[0]).c_str()) == 0);
            make_fifo(f + "/" + order[0]);
        }
    };
    const file_run_result r = run_file_extraction({"*.*"}, m_box, host);
    QCOMPARE(r.found, 1);
    QCOMPARE(g_emails, strings{order[1].substr(0, 1) + "@x.com"});
}

// The pump merges what is pending in the middle of a file; a read error after that drops
// only what of the file came since, and the files before and after count exactly.
void test_file_run::read_error_after_a_merge_in_the_file() {
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    for (const char* n : {"/a.txt", "/b.txt", "/c.txt"}) {
        write_file(f + n, "");
    }
    const strings order = in_listing_order(f, {"a.txt", "b.txt", "c.txt"});
    scripted_reader reader;
    // Only the failing file's first chunk takes long enough to bring a pump due, so the
    // merge before that pump takes the first file and the start of the second together;
    // the second chunk is pending when the third fails.
    reader.files[order[0]] = {{"f1@x.com f2@x.com"}};
    reader.files[order[1]] = {{"s1@x.com s2@", 60ms}, {"x.com s3@x.com s4@x.com "}, {std::nullopt}};
    reader.files[order[2]] = {{"t1@x.com"}};
    fake_host host;
    host.tfo = f;

    const file_run_result r = run_file_extraction({"*.txt"}, m_box, host, reader.options(50ms));
    QCOMPARE(host.pumps, 1);
    QCOMPARE(reader.opened, order);
    QCOMPARE(r.found, 4);
    QCOMPARE(r.added, 4);
    QCOMPARE(g_total, 4);
    QCOMPARE(g_emails, (strings{"f1@x.com", "f2@x.com", "s1@x.com", "t1@x.com"}));
    QCOMPARE(m_box.text(), lines(g_emails));
}

void test_file_run::list_commands_from_the_pump_mid_file_data() {
    QTest::addColumn<bool>("sort");
    QTest::addColumn<int>("at_pump");
    QTest::addColumn<strings>("emails");
    QTest::addColumn<int>("added");
    QTest::newRow("New in the middle of a file") << false << 1 << strings{"n2@z.com", "dup@a.com", "n3@y.com"} << 5;
    QTest::newRow("New between two files") << false << 3 << strings{"dup@a.com", "n3@y.com"} << 5;
    QTest::newRow("sort in the middle of a file")
        << true << 1 << strings{"dup@a.com", "n1@b.net", "old@c.org", "n2@z.com", "n3@y.com"} << 4;
}

// The pump comes after every chunk and after every file. What the user does there acts on
// the list as merged so far; the run's own counts still count every address it handed over.
void test_file_run::list_commands_from_the_pump_mid_file() {
    QFETCH(bool, sort);
    QFETCH(int, at_pump);
    QFETCH(strings, emails);
    QFETCH(int, added);
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    write_file(f + "/a.txt", "");
    write_file(f + "/b.txt", "");
    const strings order = in_listing_order(f, {"a.txt", "b.txt"});
    scripted_reader reader;
    reader.files[order[0]] = {{"n1@b.net dup@a.com "}, {"n2@z.com "}};
    reader.files[order[1]] = {{"dup@a.com n3@y.com "}};
    g_emails = {"old@c.org"};
    g_total = 1;
    fake_host host;
    host.tfo = f;
    host.on_pump = [&] {
        if (host.pumps != at_pump) {
            return;
        }
        if (sort) {
            replace_emails(module1::sort_emails(g_emails, 1));
            m_box.set_text(lines(g_emails));
        } else {
            new_list(m_box);
        }
    };

    const file_run_result r = run_file_extraction({"*.txt"}, m_box, host, reader.options(0ms));
    QCOMPARE(host.pumps, 5);
    QCOMPARE(r.found, 5);
    QCOMPARE(r.added, added);
    QCOMPARE(g_emails, emails);
    QCOMPARE(g_total, static_cast<std::int32_t>(emails.size()));
    QCOMPARE(m_box.text(), lines(emails));
}

void test_file_run::stop_in_the_middle_of_a_file_data() {
    QTest::addColumn<bool>("closing");
    QTest::addColumn<int>("chunks_read");
    QTest::addColumn<strings>("emails");
    QTest::newRow("Esc keeps what of the file was read") << false << 1 << strings{"k1@x.com"};
    QTest::newRow("closing drops the file at once") << true << 1 << strings{"k1@x.com"};
}

// A flat run pumps after each chunk too, and merges before each pump. Neither Esc there nor
// the program ending reads a further chunk or the next file; k2, open at the chunk's edge,
// is not taken.
void test_file_run::stop_in_the_middle_of_a_file() {
    QFETCH(bool, closing);
    QFETCH(int, chunks_read);
    QFETCH(strings, emails);
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    write_file(f + "/a.txt", "");
    write_file(f + "/b.txt", "");
    const strings order = in_listing_order(f, {"a.txt", "b.txt"});
    scripted_reader reader;
    reader.files[order[0]] = {{"k1@x.com k2@"}, {"x.com k3@x.com "}, {"k4@x.com"}};
    reader.files[order[1]] = {{"other@x.com"}};
    fake_host host;
    host.tfo = f;
    bool esc = false;
    host.stop = [&esc] { return esc; };
    host.on_pump = [&] {
        if (host.pumps == 1) {
            (closing ? host.abandon : esc) = true;
        }
    };

    const file_run_result r = run_file_extraction({"*.txt", "*.*"}, m_box, host, reader.options(0ms));
    QVERIFY(r.stopped);
    QCOMPARE(reader.chunks_read, chunks_read);
    QCOMPARE(reader.opened, strings{order[0]});
    QCOMPARE(r.found, static_cast<std::int32_t>(emails.size()));
    QCOMPARE(g_emails, emails);
    QCOMPARE(host.folder_reads, 1);
}

void test_file_run::stop_during_walk_reads_nothing() {
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    for (const char* n : {"/a.txt", "/b.txt", "/c.txt"}) {
        write_file(f + n, "x@y.com");
    }
    fake_host host;
    host.cs = true;
    host.tfo = f;
    host.stop = [&] { return host.pumps >= 2; };
    const file_run_result r = run_file_extraction({"*.*", "*.txt"}, m_box, host);
    QVERIFY(r.stopped);
    QCOMPARE(host.pumps, 2);
    QCOMPARE(r.found, 0);
    QCOMPARE(g_total, 0);
}

void test_file_run::walk_of_empty_folders_answers_the_window_data() {
    QTest::addColumn<int>("side");         // folders side by side below the root
    QTest::addColumn<int>("depth");        // each of them the top of a chain this deep
    QTest::addColumn<int>("file_every");   // a matching file in every n-th folder; 0: none
    QTest::addColumn<int>("stop_at_pump"); // 0: never
    QTest::newRow("2,000 empty folders side by side") << 2000 << 1 << 0 << 0;
    QTest::newRow("2,000 empty folders in chains 25 deep") << 80 << 25 << 0 << 0;
    QTest::newRow("a file in every 500th of 2,000 folders") << 2000 << 1 << 500 << 0;
    QTest::newRow("Esc at the fifth pump ends the walk there") << 2000 << 1 << 0 << 5;
}

// Every clock reading is 1 ms after the one before: between the walk's start, each of its
// pumps and its end, no more than the pump interval (and the readings around a pump) passes.
void test_file_run::walk_of_empty_folders_answers_the_window() {
    QFETCH(int, side);
    QFETCH(int, depth);
    QFETCH(int, file_every);
    QFETCH(int, stop_at_pump);
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    int folders = 0;
    int files = 0;
    for (int i = 0; i < side; ++i) {
        std::string folder = f;
        for (int d = 0; d < depth; ++d) {
            folder += "/d" + std::to_string(i) + "_" + std::to_string(d);
            make_dir(folder);
            if (file_every > 0 && ++folders % file_every == 0) {
                write_file(folder + "/a.txt", "f" + std::to_string(files++) + "@x.com");
            }
        }
    }
    using std::chrono::milliseconds;
    constexpr milliseconds interval{10};
    std::chrono::steady_clock::time_point t;
    file_run_options options;
    options.pump_interval = interval;
    options.progress_interval = milliseconds{1000000};
    options.clock = [&t] { return t += milliseconds{1}; };
    fake_host host;
    host.cs = true;
    host.tfo = f;
    host.stop = [&] { return stop_at_pump > 0 && host.pumps >= stop_at_pump; };
    // When the walk began, each pump, and when the reading began after it.
    std::vector<std::chrono::steady_clock::time_point> marks;
    host.on_pump = [&] { marks.push_back(t); };
    host.on_detail = [&](const run_progress& p) {
        if (marks.empty() || !p.listing) {
            marks.push_back(t);
        }
    };
    const file_run_result r = run_file_extraction({"*.txt"}, m_box, host, options);
    QCOMPARE(r.stopped, stop_at_pump > 0);
    if (stop_at_pump > 0) {
        QCOMPARE(host.pumps, stop_at_pump);
        QCOMPARE(r.found, 0);
        return;
    }
    QCOMPARE(r.found, files);
    QVERIFY(host.pumps >= side * depth / 12);
    for (std::size_t i = 1; i < marks.size(); ++i) {
        QVERIFY2(marks[i] - marks[i - 1] <= interval + milliseconds{2},
                 qPrintable(QStringLiteral("%1 ms without a pump").arg((marks[i] - marks[i - 1]) / milliseconds{1})));
    }
}

// The status bar learns the files read so far and the file being read, no more often
// than the interval allows, however fast the chunks come.
void test_file_run::progress_shown_at_most_every_interval() {
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    write_file(f + "/a.txt", "");
    write_file(f + "/b.txt", "");
    const strings order = in_listing_order(f, {"a.txt", "b.txt"});
    scripted_reader reader;
    reader.files[order[0]] = {{"x@y.com ", 60ms}, {"x@y.com ", 60ms}, {"x@y.com ", 60ms}};
    reader.files[order[1]] = {{"z@y.com", 60ms}};
    fake_host host;
    host.tfo = f;
    file_run_options options = reader.options(1000ms);
    options.progress_interval = 100ms;

    run_file_extraction({"*.txt"}, m_box, host, options);
    // At 120 ms into the first file, and at 240 ms into the second, one file read by then.
    const std::vector<std::pair<std::int32_t, std::string>> expected{{0, f + "/" + order[0]}, {1, f + "/" + order[1]}};
    QCOMPARE(host.progress_shown, expected);
    // The detail comes with each of them, after the one as the entry's reading begins. The
    // files on disk are empty: their bytes are the script's.
    QCOMPARE(host.details, (strings{"0/2 files 0/0 bytes", "0/2 files 0/0 bytes", "1/2 files 0/0 bytes"}));
}

void test_file_run::progress_detail_of_each_entry_data() {
    QTest::addColumn<bool>("cs");
    QTest::addColumn<strings>("entries");
    QTest::addColumn<int>("esc_at_pump");    // 0: never
    QTest::addColumn<int>("remove_at_pump"); // 0: never; else a.txt goes then
    QTest::addColumn<int>("a_size");         // of a.txt on disk as it is listed
    QTest::addColumn<strings>("details");
    QTest::addColumn<int>("found");
    // a.txt is read in chunks of 9 and 8 bytes, s/b.txt in one of 7.
    QTest::newRow("flat entry: totals known before the first file, bytes grow with each chunk")
        << false << strings{"*.txt"} << 0 << 0 << 17
        << strings{"0/1 files 0/17 bytes", "0/1 files 9/17 bytes", "0/1 files 17/17 bytes", "1/1 files 17/17 bytes"}
        << 2;
    QTest::newRow("walk: listing first, then the totals of the whole tree")
        << true << strings{"*.txt"} << 0 << 0 << 17
        << strings{"listing 0/0 files 0/0 bytes", "0/2 files 0/24 bytes",  "0/2 files 9/24 bytes",
                   "0/2 files 17/24 bytes",       "1/2 files 17/24 bytes", "1/2 files 24/24 bytes",
                   "2/2 files 24/24 bytes"}
        << 3;
    QTest::newRow("files an earlier entry read are not the next entry's to read")
        << false << strings{"a.txt", "*.txt"} << 0 << 0 << 17
        << strings{"0/1 files 0/17 bytes", "0/1 files 9/17 bytes", "0/1 files 17/17 bytes", "1/1 files 17/17 bytes",
                   "0/0 files 0/0 bytes"}
        << 2;
    // Pumps 1 to 4 are the walk's, after each folder is read and before each file; pump 5 comes after the
    // first chunk of a.txt.
    QTest::newRow("Esc: the reports end in the file being read, what of it was read is merged")
        << true << strings{"*.txt"} << 5 << 0 << 17
        << strings{"listing 0/0 files 0/0 bytes", "0/2 files 0/24 bytes", "0/2 files 9/24 bytes"} << 1;
    // a.txt is stored after the walk's second pump, measured before its third and gone after it.
    QTest::newRow("a file gone after its listing still counts, so the bar ends full")
        << true << strings{"*.txt"} << 0 << 3 << 17
        << strings{"listing 0/0 files 0/0 bytes", "0/2 files 0/24 bytes", "1/2 files 24/24 bytes",
                   "2/2 files 24/24 bytes"}
        << 1;
    QTest::newRow("a file grown since its listing counts its listed size only")
        << false << strings{"*.txt"} << 0 << 0 << 8
        << strings{"0/1 files 0/8 bytes", "0/1 files 8/8 bytes", "0/1 files 8/8 bytes", "1/1 files 8/8 bytes"} << 2;
}

// Every clock reading is a second after the one before, so every progress and pump is due
// at each chance the run gives it.
void test_file_run::progress_detail_of_each_entry() {
    QFETCH(bool, cs);
    QFETCH(strings, entries);
    QFETCH(int, esc_at_pump);
    QFETCH(int, remove_at_pump);
    QFETCH(int, a_size);
    QFETCH(strings, details);
    QFETCH(int, found);
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    make_dir(f + "/s");
    write_file(f + "/a.txt", std::string(static_cast<std::size_t>(a_size), ' '));
    write_file(f + "/s/b.txt", std::string(7, ' '));
    scripted_reader reader;
    reader.files["a.txt"] = {{"k1@x.com "}, {"k2@x.com"}};
    reader.files["b.txt"] = {{"b@x.com"}};
    file_run_options options = reader.options(50ms);
    std::chrono::steady_clock::time_point t;
    options.clock = [&t] { return t += 1s; };
    fake_host host;
    host.cs = cs;
    host.tfo = f;
    bool esc = false;
    host.stop = [&esc] { return esc; };
    host.on_pump = [&] {
        esc = esc || host.pumps == esc_at_pump;
        if (host.pumps == remove_at_pump) {
            QVERIFY(::unlink((f + "/a.txt").c_str()) == 0);
        }
    };

    const file_run_result r = run_file_extraction(entries, m_box, host, options);
    QCOMPARE(host.details, details);
    QCOMPARE(r.found, found);
    QCOMPARE(r.stopped, esc_at_pump != 0);
}

// The command line's sources are entries too: a folder's pattern is one, a file named
// outright another, of one file.
void test_file_run::named_sources_report_their_entries() {
    QTemporaryDir tmp;
    const std::string f = temp_path(tmp);
    write_file(f + "/a.txt", "a@x.com");
    write_file(f + "/b.dat", "bb@x.com");
    fake_host host;
    // A clock that stands still: no progress is due, only the reports as entries begin.
    file_run_options options;
    options.clock = [] { return std::chrono::steady_clock::time_point(); };

    const file_run_result r = run_named_sources({{named_source::kind::folder, f},
                                                 {named_source::kind::file, f + "/b.dat"},
                                                 {named_source::kind::file, f + "/a.txt"}},
                                                {"*.txt"}, false, m_box, host, options);
    QCOMPARE(r.found, 2);
    QCOMPARE(host.details, (strings{"0/1 files 0/7 bytes", "0/1 files 0/8 bytes", "0/0 files 0/0 bytes"}));
}

QTEST_GUILESS_MAIN(test_file_run)
#include "test_file_run.moc"
