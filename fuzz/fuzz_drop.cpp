// libFuzzer target: what a drop of files means, on any list of dropped paths.
// Input: lines; the first byte of each line says what the path after it (and a "/") is (its low two bits:
// folder, file, neither, not of this computer; bit 2: a file of another name in other letters).
// Besides what the sanitizers catch, it checks the drop's promise: every name a files meaning
// keeps comes back from the file-selection text as exactly itself, once, in the drop's order,
// and the text fits the box it was measured for. The file URL of each line is also read
// through dropped_urls, as a file URL and as the line's text, which asks the file system and
// must take any URL.

#include "services/drop_meaning.h"
#include "services/source_fields.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

std::vector<dropped_url> parse(const QByteArray& data) {
    std::vector<dropped_url> urls;
    for (const QByteArray& line : data.split('\n')) {
        if (line.isEmpty()) {
            continue;
        }
        const auto code = static_cast<unsigned char>(line[0]);
        auto what = static_cast<dropped_url::kind>(code & 3U);
        // dropped_urls hands out absolute paths only, and the root folder is never a file.
        const QString path = QLatin1Char('/') + QString::fromUtf8(line.mid(1));
        if (what == dropped_url::kind::file && QDir::cleanPath(path) == QLatin1String("/")) {
            what = dropped_url::kind::folder;
        }
        urls.emplace_back(what, path, (code & 4U) != 0 ? QStringLiteral("Other") : QString());
    }
    return urls;
}

void check_files(const drop_meaning& m, qsizetype box) {
    const QString tf = file_selection_from_answer(join_entries(m.names));
    if (tf.size() > box) {
        std::abort(); // the box would cut the text
    }
    QStringList distinct;
    for (const QString& name : m.names) {
        if (name.isEmpty() || name.contains(u'/')) {
            std::abort(); // a name is one name of the folder
        }
        if (!distinct.contains(name)) {
            distinct.append(name);
        }
    }
    if (selection_entries(tf).value_or(QStringList{QStringLiteral("<none>")}) != distinct) {
        std::abort(); // an entry that is not the dropped name itself
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::vector<dropped_url> urls = parse(bytes);
    // A small box as well as the real one, so that the length rule is met often.
    for (const qsizetype box : {qsizetype{64}, qsizetype{32767}}) {
        const drop_meaning m = within_length(meaning_of_drop(urls, std::nullopt), box);
        if (m.what == drop_meaning::kind::files) {
            check_files(m, box);
        } else if (m.what == drop_meaning::kind::refused && m.text.isEmpty()) {
            std::abort(); // a refusal always says why
        }
    }
    if (size < 4096) {
        QList<QUrl> list;
        for (const dropped_url& u : urls) {
            // As a file manager writes a path, and the line's text as any URL.
            list.append(QUrl::fromLocalFile(u.path));
            list.append(QUrl(u.path.mid(1)));
        }
        const std::vector<dropped_url> found = dropped_urls(list);
        if (found.size() != static_cast<std::size_t>(list.size())) {
            std::abort();
        }
    }
    return 0;
}
