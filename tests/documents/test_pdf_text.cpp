#include "documents/pdf_text.h"
#include "tests/documents/document_fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <string>

using namespace std::chrono_literals;
using pdf_fixture::hand_made_pdf;
using pdf_fixture::pdf_passwords;
using pdf_fixture::written_pdf;
using pdf_text_internals::child_fault;

Q_DECLARE_METATYPE(child_fault)
Q_DECLARE_METATYPE(pdf_outcome)
Q_DECLARE_METATYPE(std::chrono::milliseconds)

namespace QTest {
template <> inline char* toString(const pdf_outcome& o) {
    switch (o) {
    case pdf_outcome::read:
        return qstrdup("read");
    case pdf_outcome::failed:
        return qstrdup("failed");
    case pdf_outcome::stopped:
        return qstrdup("stopped");
    }
    return qstrdup("?");
}
} // namespace QTest

namespace {

// Keeps what it is given; says stop after stop_after pieces when that is not zero.
class collecting_sink final : public text_sink {
public:
    explicit collecting_sink(int stop_after = 0) : m_stop_after(stop_after) {}
    bool text(std::string_view piece) override {
        if (stopped) {
            ++pieces_after_stop;
        }
        got.append(piece.data(), static_cast<qsizetype>(piece.size()));
        ++pieces;
        if (m_stop_after != 0 && pieces >= m_stop_after) {
            stopped = true;
            return false;
        }
        return true;
    }
    QByteArray got;
    int pieces = 0;
    bool stopped = false;
    int pieces_after_stop = 0;

private:
    int m_stop_after;
};

std::string_view view(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// No helper of the reader is left, running or unreaped.
bool no_child_left() {
    return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

QByteArray written_to(const QTemporaryDir& dir, const QByteArray& bytes) {
    const QString path = dir.filePath(QStringLiteral("document.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        return {};
    }
    return QFile::encodeName(path);
}

// The PDFs the reading rows use, each with the text fragments its output holds in this
// order, and those it must not hold; with no fragments, nothing at all comes out.
struct pdf_case {
    const char* tag;
    QByteArray pdf;
    QByteArrayList in_order;
    QByteArrayList absent;
    // Short for a PDF that keeps poppler busy without end.
    std::chrono::milliseconds time = reading_limits{}.max_document_time;
    // Failed for one whose helper runs out of time.
    pdf_outcome outcome = pdf_outcome::read;
};

// An XMP packet as UTF-8, an address in it behind a character reference.
QByteArray metadata_xmp() {
    return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\">"
           "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:creator><rdf:Seq><rdf:li>Zo\xC3\xAB "
           "xmp&#64;x.org</rdf:li>"
           "</rdf:Seq></dc:creator></rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
}

QList<pdf_case> pdf_cases() {
    const QByteArray two_pages = written_pdf({{"Page one, write to one@x.org"}, {"Page two: two@y.org"}});
    const QByteArray hand_two = hand_made_pdf({"first one@x.org", "second two@y.org"}, {}, true);
    return {
        {"one page with an address", written_pdf({{"Write to ann@x.org today"}}), {"ann@x.org"}, {}},
        {"two pages in order", two_pages, {"one@x.org", "\n", "two@y.org"}, {}},
        // Without a break between pages, the end of one would run into the start of the next.
        {"an address does not run across pages",
         written_pdf({{"Ends with ann"}, {"@x.org begins"}}),
         {"ann", "\n", "@x.org"},
         {"ann@x.org"}},
        {"runs drawn one after the other on a line",
         written_pdf({{"Write to ann|@x.org| today"}}),
         {"Write to ann@x.org today"},
         {}},
        // The content stream holds "@x.org" before "ann": only an order by position reads it whole.
        {"runs drawn last first on a line",
         written_pdf({{"Write to ann|@x.org"}}, pdf_fixture::run_order::last_first),
         {"Write to ann@x.org"},
         {}},
        {"lines in order",
         written_pdf({{"first ann@x.org", "second bob@y.org", "third cy@z.org"}}),
         {"ann@x.org", "\n", "bob@y.org", "\n", "cy@z.org"},
         {}},
        // DejaVu shapes "ffi", "fi", "ffl" into single glyphs, which the PDF maps to U+FB03 and so on.
        {"ligatures as the letters they join",
         written_pdf({{"Write to office@x.org, fiona@y.org, baffle@z.org"}}),
         {"office@x.org", "fiona@y.org", "baffle@z.org"},
         {}},
        {"text beyond ASCII as UTF-8", written_pdf({{"Grüße an jörg@x.org"}}), {"Grüße an jörg@x.org"}, {}},
        {"hand-made, not encrypted", hand_made_pdf({"secret ann@x.org"}), {"secret ann@x.org"}, {}},
        {"encrypted with an owner password only",
         hand_made_pdf({"secret ann@x.org"}, pdf_passwords{{}, "boss"}),
         {"secret ann@x.org"},
         {}},
        {"encrypted with a user password",
         hand_made_pdf({"secret ann@x.org"}, pdf_passwords{"reader", "boss"}),
         {},
         {}},
        {"encrypted with a user password equal to the owner's",
         hand_made_pdf({"secret ann@x.org"}, pdf_passwords{"same", "same"}),
         {},
         {}},
        // A trailer before the pages, as a linearized PDF has, leads poppler to the pages the
        // cut left whole.
        {"cut after the first page", hand_two.left(hand_two.indexOf("second")), {"first one@x.org"}, {"two@y.org"}},
        {"QPdfWriter output cut in half", two_pages.left(two_pages.size() / 2), {}, {}},
        {"cut inside the header", QByteArray("%PDF-1."), {}, {}},
        {"forms within forms, three deep",
         pdf_fixture::nested_forms_pdf(3, 2, "deep ann@x.org"),
         {"deep ann@x.org"},
         {}},
        // Ten to the nineteenth drawings from a file of nine kilobytes: poppler alone, without
        // the helper around it, was still busy after a minute and 600 MB.
        {"forms within forms without end",
         pdf_fixture::nested_forms_pdf(20, 10, "ann@x.org"),
         {},
         {},
         2s,
         pdf_outcome::failed},
        // After the pages: Title, Author, Keywords (UTF-16, PDFDocEncoding, UTF-8 with its
        // mark), the XMP, decompressed, as UTF-8 text. Fields of other names are not read.
        {"Info fields and compressed XMP after the pages",
         pdf_fixture::metadata_pdf(metadata_xmp(), true, {},
                                   "/Keywords (\xEF\xBB\xBFk\xC3\xA9y) /Author (caf\xE9 ann@x.org) /Title " +
                                       pdf_fixture::utf16_string(QStringLiteral("J\u00f6rg t@x.org")) +
                                       " /Custom (not@x.org)"),
         {"page to page@pdf.org", "\nJörg t@x.org\n", "café ann@x.org\n", "kéy\n", "Zoë xmp@x.org"},
         {"not@", "\xC3\x83", "xmpmeta", "&#64;"}},
        {"garbage after the header", QByteArray("%PDF-1.7\n\x01\xff garbage ann@x.org ) >> endobj [[["), {}, {}},
    };
}

} // namespace

class test_pdf_text : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The fuzzer's seeds: this test's own PDFs.
        const QByteArray seeds = qgetenv("OZRA_FUZZ_SEEDS");
        if (seeds.isEmpty()) {
            return;
        }
        QVERIFY(QDir().mkpath(QString::fromLocal8Bit(seeds)));
        int n = 0;
        for (const pdf_case& c : pdf_cases()) {
            // One that loops would only make the fuzzer time out on its first input.
            if (c.time < reading_limits{}.max_document_time) {
                continue;
            }
            QFile seed(QDir(QString::fromLocal8Bit(seeds)).filePath(QStringLiteral("pdf_seed_%1.pdf").arg(n++)));
            QVERIFY(seed.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(seed.write(c.pdf), c.pdf.size());
        }
    }

    void init() { pdf_text_internals::set_child_fault(child_fault::none); }
    void cleanup() { pdf_text_internals::set_child_fault(child_fault::none); }

    // In memory and from a file, the same text, as far as the PDF can be read.
    void reads_text_data() {
        QTest::addColumn<QByteArray>("pdf");
        QTest::addColumn<QByteArrayList>("in_order");
        QTest::addColumn<QByteArrayList>("absent");
        QTest::addColumn<std::chrono::milliseconds>("time");
        QTest::addColumn<pdf_outcome>("outcome");
        for (const pdf_case& c : pdf_cases()) {
            QTest::newRow(c.tag) << c.pdf << c.in_order << c.absent << c.time << c.outcome;
        }
    }
    void reads_text() {
        QFETCH(QByteArray, pdf);
        QFETCH(QByteArrayList, in_order);
        QFETCH(QByteArrayList, absent);
        QFETCH(std::chrono::milliseconds, time);
        QFETCH(pdf_outcome, outcome);
        reading_limits limits;
        limits.max_document_time = time;

        collecting_sink from_memory;
        QCOMPARE(read_pdf_text(view(pdf), from_memory, limits), outcome);
        QVERIFY(no_child_left());
        qsizetype at = 0;
        for (const QByteArray& fragment : in_order) {
            const qsizetype found = from_memory.got.indexOf(fragment, at);
            QVERIFY2(found >= 0, qPrintable(QStringLiteral("\"%1\" not after %2 in: %3")
                                                .arg(QString::fromUtf8(fragment))
                                                .arg(at)
                                                .arg(QString::fromUtf8(from_memory.got))));
            at = found + fragment.size();
        }
        for (const QByteArray& fragment : absent) {
            QVERIFY2(!from_memory.got.contains(fragment), from_memory.got.constData());
        }
        if (in_order.isEmpty()) {
            QCOMPARE(from_memory.got, QByteArray());
        }

        const QTemporaryDir dir;
        const QByteArray path = written_to(dir, pdf);
        QVERIFY(!path.isEmpty());
        collecting_sink from_file;
        QCOMPARE(read_pdf_file(path.toStdString(), from_file, limits), outcome);
        QVERIFY(no_child_left());
        QCOMPARE(from_file.got, from_memory.got);
    }

    // The caller is handed the XMP's bytes, decompressed, to pass over in its own search.
    void hands_over_the_xmp_data() {
        QTest::addColumn<QByteArray>("pdf");
        QTest::addColumn<QByteArray>("xmp");
        QTest::newRow("compressed") << pdf_fixture::metadata_pdf(metadata_xmp(), true) << metadata_xmp();
        QTest::newRow("uncompressed") << pdf_fixture::metadata_pdf(metadata_xmp(), false) << metadata_xmp();
        QTest::newRow("by QPdfWriter") << written_pdf({{"Write to ann@x.org"}}, pdf_fixture::run_order::as_read,
                                                      metadata_xmp())
                                       << metadata_xmp();
        QTest::newRow("none") << hand_made_pdf({"no metadata"}) << QByteArray();
        QTest::newRow("locked by a user password")
            << hand_made_pdf({"secret"}, pdf_passwords{"reader", "boss"}) << QByteArray();
    }
    void hands_over_the_xmp() {
        QFETCH(QByteArray, pdf);
        QFETCH(QByteArray, xmp);
        collecting_sink out;
        std::string got = "left from before";
        QCOMPARE(read_pdf_text(view(pdf), out, reading_limits{}, &got), pdf_outcome::read);
        QCOMPARE(QByteArray::fromStdString(got), xmp);
        const QTemporaryDir dir;
        const QByteArray path = written_to(dir, pdf);
        QVERIFY(!path.isEmpty());
        got = "left from before";
        QCOMPARE(read_pdf_file(path.toStdString(), out, reading_limits{}, &got), pdf_outcome::read);
        QCOMPARE(QByteArray::fromStdString(got), xmp);
    }

    void a_missing_file_gives_nothing() {
        collecting_sink out;
        QCOMPARE(read_pdf_file("/nonexistent/ozra/document.pdf", out, reading_limits{}), pdf_outcome::read);
        QCOMPARE(out.got, QByteArray());
    }

    // A helper that loops past the time limit, dies, runs out of memory or writes what is no
    // frame fails its document: the pages it sent before are kept, the rest of the PDF is
    // skipped, and the reader goes on.
    void a_failing_child_ends_the_document_data() {
        QTest::addColumn<child_fault>("fault");
        QTest::newRow("loops") << child_fault::hang_before_second_page;
        QTest::newRow("killed by a signal") << child_fault::abort_before_second_page;
        QTest::newRow("over its memory limit") << child_fault::grab_memory_before_second_page;
        QTest::newRow("writes a frame of no known kind") << child_fault::bad_frame_before_second_page;
    }
    void a_failing_child_ends_the_document() {
        QFETCH(child_fault, fault);
        const QByteArray pdf = written_pdf({{"first one@x.org"}, {"second two@y.org"}});
        reading_limits limits;
        limits.max_document_time = 3s;

        pdf_text_internals::set_child_fault(fault);
        collecting_sink out;
        QCOMPARE(read_pdf_text(view(pdf), out, limits), pdf_outcome::failed);
        QVERIFY(no_child_left());
        QVERIFY2(out.got.contains("first one@x.org"), out.got.constData());
        QVERIFY2(!out.got.contains("two@y.org"), out.got.constData());

        // The next PDF is read in full again.
        pdf_text_internals::set_child_fault(child_fault::none);
        collecting_sink next;
        QCOMPARE(read_pdf_text(view(pdf), next, limits), pdf_outcome::read);
        QVERIFY2(next.got.contains("two@y.org"), next.got.constData());
    }

    // When the sink says stop, the reader says so too, hands over nothing more and leaves no
    // helper behind, even one that would loop.
    void stops_when_the_sink_says_so_data() {
        QTest::addColumn<bool>("from_file");
        QTest::addColumn<child_fault>("fault");
        QTest::newRow("in memory") << false << child_fault::none;
        QTest::newRow("from a file") << true << child_fault::none;
        QTest::newRow("helper that would loop") << false << child_fault::hang_before_second_page;
    }
    void stops_when_the_sink_says_so() {
        QFETCH(bool, from_file);
        QFETCH(child_fault, fault);
        const QByteArray pdf = written_pdf({{"first one@x.org"}, {"second two@y.org"}, {"third cy@z.org"}});
        const QTemporaryDir dir;
        const QByteArray path = written_to(dir, pdf);
        QVERIFY(!path.isEmpty());
        // Generous: the stop, not the time limit, must end the reading.
        reading_limits limits;
        limits.max_document_time = 10min;

        pdf_text_internals::set_child_fault(fault);
        collecting_sink out(1);
        const pdf_outcome outcome =
            from_file ? read_pdf_file(path.toStdString(), out, limits) : read_pdf_text(view(pdf), out, limits);
        QCOMPARE(outcome, pdf_outcome::stopped);
        QVERIFY(no_child_left());
        QCOMPARE(out.pieces, 1);
        QCOMPARE(out.pieces_after_stop, 0);
    }
};

QTEST_MAIN(test_pdf_text)
#include "test_pdf_text.moc"
