// Reads a generated mixed corpus (PDF, DOCX, XLSX, ODT, mbox with base64 parts, .gz and
// .zip of text; Outlook .msg, .doc, .xls, .ppt, TNEF, RTF, HTML, vCard and iCalendar, PNG
// and JPEG with metadata) through the file run with "read inside documents", one format at a
// time, beside the command-line pipeline a user would write for that format (pdftotext,
// unzip -p or zcat, piped to rg -o and awk; for the formats no common tool reads, the floor
// `strings -a` and `strings -el` piped to grep -oE and sort -u), and reports both times,
// their ratio and the distinct addresses each found; then the memory a large .tar.gz costs.
//   QT_QPA_PLATFORM=offscreen bench_documents [files per format, default 300]
// The corpus is kept in $OZRA_BENCH_DIR/documents, or /tmp/ozra_bench_documents.
#include "bench/documents/bench_corpus.h"
#include "bench/documents/more_formats.h"
#include "core/address_list.h"
#include "documents/inside_reader.h"
#include "pipeline/file_run.h"
#include "tests/documents/document_fixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <archive.h>
#include <archive_entry.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace bench_documents;

QByteArray escaped(const QString& s) {
    return s.toHtmlEscaped().toUtf8();
}

QByteArray make_pdf(corpus& c) {
    QStringList lines;
    for (int i = 0; i < 12; ++i) {
        lines << c.paragraph();
    }
    return pdf_fixture::written_pdf({lines});
}

QByteArray make_docx(corpus& c) {
    QByteArray body = "<?xml version=\"1.0\"?><w:document xmlns:w=\"http://schemas.openxmlformats.org/"
                      "wordprocessingml/2006/main\"><w:body>";
    for (int i = 0; i < 12; ++i) {
        const QString p = c.paragraph();
        const qsizetype at = p.indexOf(QLatin1Char('@'));
        // Word splits text into runs where formatting changes, often inside an address.
        body += "<w:p><w:r><w:t>" + escaped(p.left(at)) + "</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>" +
                escaped(p.mid(at)) + "</w:t></w:r></w:p>";
    }
    body += "</w:body></w:document>";
    return package_fixture::office_package({{"word/document.xml", body}});
}

QByteArray make_xlsx(corpus& c) {
    QByteArray strings = "<?xml version=\"1.0\"?><sst xmlns=\"http://schemas.openxmlformats.org/"
                         "spreadsheetml/2006/main\">";
    for (int i = 0; i < 24; ++i) {
        strings += "<si><t>" + escaped(c.address()) + "</t></si><si><t>" +
                   escaped(QLatin1String(k_words[c.r.below(std::size(k_words))])) + "</t></si>";
    }
    strings += "</sst>";
    return package_fixture::office_package({{"xl/sharedStrings.xml", strings}});
}

QByteArray make_odt(corpus& c) {
    QByteArray content = "<?xml version=\"1.0\"?><office:document-content xmlns:office=\"urn:oasis:names:tc:"
                         "opendocument:xmlns:office:1.0\" xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:"
                         "text:1.0\"><office:body><office:text>";
    for (int i = 0; i < 12; ++i) {
        content += "<text:p>" + escaped(c.paragraph()) + "</text:p>";
    }
    content += "</office:text></office:body></office:document-content>";
    return package_fixture::mimetype_package("application/vnd.oasis.opendocument.text", {{"content.xml", content}});
}

QByteArray make_mbox(corpus& c) {
    QByteArray mbox;
    for (int m = 0; m < 6; ++m) {
        QByteArray body;
        for (int i = 0; i < 6; ++i) {
            body += c.paragraph().toUtf8() + "\r\n";
        }
        mbox += "From sender@example.invalid Mon Dec 21 10:00:00 2026\n"
                "From: " +
                c.address().toUtf8() + "\nTo: " + c.address().toUtf8() +
                "\nSubject: report\nMIME-Version: 1.0\nContent-Type: text/plain; charset=utf-8\n"
                "Content-Transfer-Encoding: base64\n\n" +
                body.toBase64() + "\n\n";
    }
    return mbox;
}

QByteArray text_block(corpus& c, int paragraphs) {
    QByteArray t;
    for (int i = 0; i < paragraphs; ++i) {
        t += c.paragraph().toUtf8() + "\n";
    }
    return t;
}

QByteArray make_gz(corpus& c) {
    return archive_fixture::compressed(ARCHIVE_FILTER_GZIP, text_block(c, 40));
}

QByteArray make_zip(corpus& c) {
    return archive_fixture::zip(
        {{"a.txt", text_block(c, 15)}, {"b.txt", text_block(c, 15)}, {"c.txt", text_block(c, 15)}});
}

struct format {
    const char* name;
    QByteArray (*make)(corpus&);
    const char* pipeline; // a shell pipeline over $DIR that prints what its tools found
    const char* filter;   // what picks the distinct addresses out of the pipeline's output
};

const char* const k_rg = " | rg -o '[A-Za-z0-9._-]+@[A-Za-z0-9._-]+' | awk '!seen[$0]++'";
// The floor for the formats no common tool reads: the 8-bit and the UTF-16 strings of each file.
const char* const k_strings = "for f in \"$DIR\"/*; do strings -a \"$f\"; strings -el \"$f\"; done";
const char* const k_grep = " | grep -oE '[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}' | sort -u";

const format k_formats[] = {
    {"pdf", make_pdf, "for f in \"$DIR\"/*; do pdftotext -q \"$f\" -; done", k_rg},
    {"docx", make_docx, "for f in \"$DIR\"/*; do unzip -p \"$f\" word/document.xml; done", k_rg},
    {"xlsx", make_xlsx, "for f in \"$DIR\"/*; do unzip -p \"$f\" xl/sharedStrings.xml; done", k_rg},
    {"odt", make_odt, "for f in \"$DIR\"/*; do unzip -p \"$f\" content.xml; done", k_rg},
    {"mbox", make_mbox, "cat \"$DIR\"/*", k_rg},
    {"gz", make_gz, "zcat \"$DIR\"/*", k_rg},
    {"zip", make_zip, "for f in \"$DIR\"/*; do unzip -p \"$f\"; done", k_rg},
    {"msg", make_msg, k_strings, k_grep},
    {"doc", make_doc, k_strings, k_grep},
    {"xls", make_xls, k_strings, k_grep},
    {"ppt", make_ppt, k_strings, k_grep},
    {"tnef", make_tnef, k_strings, k_grep},
    {"rtf", make_rtf, k_strings, k_grep},
    {"html", make_html, k_strings, k_grep},
    {"vcf", make_vcard, k_strings, k_grep},
    {"pic", make_picture, k_strings, k_grep},
};

bool write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The distinct addresses of the run, and the run's own merge into them.
class counting_box final : public list_box {
public:
    void set_text(std::string_view) override {}
    void append_text(std::string_view) override {}
};

class quiet_host final : public file_run_host {
public:
    bool sub_folders() override { return false; }
    std::string folder() override { return {}; }
    void pump() override {}
    bool stop_requested() override { return false; }
    bool abandon_requested() override { return false; }
    void progress(std::int32_t, const std::string&) override {}
};

double status_mib(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) == 0) {
            return std::strtod(line.c_str() + key.size(), nullptr) / 1024.0;
        }
    }
    return 0;
}

// Runs the file run over folder with documents read inside; seconds, and distinct addresses in count.
double run_ours(const std::string& folder, std::size_t& count) {
    reset_list();
    counting_box box;
    quiet_host host;
    inside_reader documents;
    file_run_options options;
    options.documents = &documents;
    QElapsedTimer t;
    t.start();
    run_named_sources({{named_source::kind::folder, folder}}, {"*.*"}, false, box, host, options);
    const double s = static_cast<double>(t.nsecsElapsed()) / 1e9;
    count = static_cast<std::size_t>(g_total);
    return s;
}

// The file run over folder with documents read inside by threads readers (each its own);
// seconds, and distinct addresses in count.
double run_threads(const std::string& folder, unsigned threads, std::size_t& count) {
    reset_list();
    counting_box box;
    quiet_host host;
    file_run_options options;
    options.threads = threads;
    options.make_documents = [] { return std::make_unique<inside_reader>(); };
    options.one_reader_for = [](const std::string&) { return false; };
    QElapsedTimer t;
    t.start();
    run_named_sources({{named_source::kind::folder, folder}}, {"*.*"}, false, box, host, options);
    const double s = static_cast<double>(t.nsecsElapsed()) / 1e9;
    count = static_cast<std::size_t>(g_total);
    return s;
}

// A folder of PDFs of many pages, slow to read, among address-dense text files, read with 1
// to 8 threads: what each thread count gains over one.
void mixed_tree(const QString& root, corpus& c) {
    const QString dir = root + QStringLiteral("/mixed");
    if (!QDir(dir).exists()) {
        QDir().mkpath(dir);
        for (int i = 0; i < 24; ++i) {
            QList<QStringList> pages;
            for (int p = 0; p < 400; ++p) {
                QStringList lines;
                for (int l = 0; l < 12; ++l) {
                    lines << c.paragraph();
                }
                pages << lines;
            }
            write(dir + QStringLiteral("/slow%1.pdf").arg(i), pdf_fixture::written_pdf(pages));
        }
        for (int i = 0; i < 400; ++i) {
            write(dir + QStringLiteral("/dense%1.txt").arg(i), text_block(c, 4000));
        }
    }
    const std::string folder = QFile::encodeName(dir).toStdString();
    std::size_t count = 0;
    run_threads(folder, 1, count); // warms the page cache
    const double one = run_threads(folder, 1, count);
    std::printf("\nmixed tree (24 PDFs of 400 pages, 400 dense text files): -j 1 %.3f s, %zu addresses\n", one, count);
    for (const unsigned n : {2U, 4U, 8U}) {
        std::size_t n_count = 0;
        const double s = run_threads(folder, n, n_count);
        std::printf("  -j %u: %.3f s  speed-up %.2f (%.2f of N)%s\n", n, s, one / s, one / s / n,
                    n_count == count ? "" : "  THE COUNT DIFFERS");
    }
}

double run_pipeline(const format& f, const std::string& folder, std::size_t& count) {
    const std::string out = folder + ".pipeline.txt";
    const std::string cmd = "DIR='" + folder + "'; (" + f.pipeline + ") 2>/dev/null" + f.filter + " > '" + out + "'";
    QElapsedTimer t;
    t.start();
    const int rc = std::system(cmd.c_str());
    const double s = static_cast<double>(t.nsecsElapsed()) / 1e9;
    count = 0;
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);) {
        ++count;
    }
    return rc == -1 ? -1 : s;
}

// The addresses the documents are written with: 2000 of them, the same on every run.
corpus make_corpus() {
    corpus c;
    rng pool(7);
    for (int i = 0; i < 2000; ++i) {
        c.addresses.push_back(
            QStringLiteral("user%1.n%2@host%3.example.org").arg(i).arg(pool.below(100)).arg(pool.below(50)));
    }
    return c;
}

// The folder of per_format documents of format f below root, written where it is not yet there.
std::string format_folder(const QString& root, const format& f, int per_format, corpus& c) {
    const QString dir =
        root + QLatin1Char('/') + QLatin1String(f.name) + QLatin1Char('-') + QString::number(per_format);
    if (!QDir(dir).exists()) {
        QDir().mkpath(dir);
        for (int i = 0; i < per_format; ++i) {
            write(dir + QStringLiteral("/doc%1.%2").arg(i).arg(QLatin1String(f.name)), f.make(c));
        }
    }
    return QFile::encodeName(dir).toStdString();
}

// One line for each format: the file run's time and the pipeline's, their ratio and the
// distinct addresses each found.
void bench_formats(const QString& root, int per_format, corpus& c) {
    std::printf("%-5s %6s %10s %10s %8s %10s %10s\n", "kind", "files", "ours s", "pipe s", "pipe/us", "ours addr",
                "pipe addr");
    for (const format& f : k_formats) {
        const std::string folder = format_folder(root, f, per_format, c);
        std::size_t ours = 0;
        std::size_t theirs = 0;
        // Once to warm the page cache, then measured.
        run_ours(folder, ours);
        const double ours_s = run_ours(folder, ours);
        const double pipe_s = run_pipeline(f, folder, theirs);
        std::printf("%-5s %6d %10.3f %10.3f %8.2f %10zu %10zu\n", f.name, per_format, ours_s, pipe_s, pipe_s / ours_s,
                    ours, theirs);
    }
}

// Writes big, a .tar.gz of four parts of a hundred blocks of text each.
void write_big_archive(const QString& big, corpus& c) {
    struct archive* a = archive_write_new();
    archive_write_set_format_pax_restricted(a);
    archive_write_add_filter_gzip(a);
    archive_write_open_filename(a, QFile::encodeName(big).constData());
    const QByteArray block = text_block(c, 20000);
    for (int m = 0; m < 4; ++m) {
        struct archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, QByteArray("part" + QByteArray::number(m) + ".txt").constData());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_entry_set_size(e, block.size() * 100);
        archive_write_header(a, e);
        for (int i = 0; i < 100; ++i) {
            archive_write_data(a, block.constData(), static_cast<size_t>(block.size()));
        }
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
}

// A .tar.gz far larger than any buffer, alone in its folder: the memory it costs must
// not grow with it.
void bench_big_archive(const QString& root, corpus& c) {
    const QString big_dir = root + QStringLiteral("/big");
    const QString big = big_dir + QStringLiteral("/big.tar.gz");
    if (!QFile::exists(big)) {
        QDir().mkpath(big_dir);
        write_big_archive(big, c);
    }
    std::ofstream("/proc/self/clear_refs") << "5";
    const double rss_before = status_mib("VmRSS");
    std::size_t found = 0;
    const double big_s = run_ours(QFile::encodeName(big_dir).toStdString(), found);
    const double peak = status_mib("VmHWM");
    std::printf("\n.tar.gz of %.0f MB of text (%.0f MB packed): %.2f s, %zu distinct addresses, RSS %.1f MiB "
                "before, peak %.1f MiB (+%.1f MiB)\n",
                4.0 * 100 * static_cast<double>(text_block(c, 20000).size()) / 1e6,
                static_cast<double>(QFileInfo(big).size()) / 1e6, big_s, found, rss_before, peak, peak - rss_before);
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const int per_format = argc > 1 ? std::atoi(argv[1]) : 300;
    const char* base = std::getenv("OZRA_BENCH_DIR");
    const QString root = base != nullptr ? QString::fromLocal8Bit(base) + QStringLiteral("/documents")
                                         : QStringLiteral("/tmp/ozra_bench_documents");
    corpus c = make_corpus();
    bench_formats(root, per_format, c);
    mixed_tree(root, c);
    bench_big_archive(root, c);
    return 0;
}
