#pragma once

// What the tests of the text readers share: a sink that scans as the program does, and a way
// to read a fixture in chunks of any size.

#include "core/chunk_scanner.h"
#include "documents/byte_source.h"
#include "tests/core/core_test_util.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace text_reader_test {

using strings = std::vector<std::string>;

// Scans what it is given as the program does, and keeps it.
class scanning_sink final : public text_sink {
public:
    bool text(std::string_view piece) override {
        all.append(piece);
        largest = std::max(largest, piece.size());
        m_scanner.feed(piece, m_found);
        return bytes_left < 0 || (bytes_left -= static_cast<long>(piece.size())) > 0;
    }
    strings addresses() {
        m_scanner.finish(m_found);
        return core_test::to_vector(m_found);
    }

    std::string all;
    std::size_t largest = 0;
    long bytes_left = -1; // bytes after which it asks the reading to end; -1 for never

private:
    chunk_scanner m_scanner;
    email_batch m_found;
};

struct read_result {
    strings addresses;
    std::string text;
    bool completed = false;
};

using reader_function = std::function<bool(byte_source&, text_sink&)>;

inline read_result read_in_chunks(const reader_function& read, const std::string& bytes, std::size_t chunk) {
    memory_source in(bytes, chunk);
    scanning_sink sink;
    read_result r;
    r.completed = read(in, sink);
    r.addresses = sink.addresses();
    r.text = std::move(sink.all);
    return r;
}

// Reads bytes in chunks of one byte, a few bytes and many, and checks that each reading finds
// addresses, holds every piece of text_has and none of text_lacks, and gives the same text.
inline void check_reading(const reader_function& read, const std::string& bytes, const strings& addresses,
                          const strings& text_has, const strings& text_lacks) {
    std::string first_text;
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{1} << 16}) {
        const read_result r = read_in_chunks(read, bytes, chunk);
        QVERIFY2(r.completed, qPrintable(QStringLiteral("chunks of %1").arg(chunk)));
        QVERIFY2(r.addresses == addresses,
                 qPrintable(QStringLiteral("chunks of %1: %2").arg(chunk).arg(core_test::describe(r.addresses))));
        for (const std::string& piece : text_has) {
            QVERIFY2(r.text.find(piece) != std::string::npos,
                     qPrintable(QString::fromStdString(piece + " in " + r.text)));
        }
        for (const std::string& piece : text_lacks) {
            QVERIFY2(r.text.find(piece) == std::string::npos,
                     qPrintable(QString::fromStdString(piece + " in " + r.text)));
        }
        if (chunk == 1) {
            first_text = r.text;
        } else {
            QCOMPARE(r.text, first_text);
        }
    }
}

// With OZRA_FUZZ_SEEDS set, bytes are left in that folder as a seed for a fuzz target, named
// by prefix and the row's tag.
inline void leave_seed(const char* prefix, const std::string& bytes) {
    const QByteArray seeds = qgetenv("OZRA_FUZZ_SEEDS");
    if (seeds.isEmpty() || bytes.size() > 100000) {
        return;
    }
    QDir().mkpath(QString::fromLocal8Bit(seeds));
    QFile seed(QString::fromLocal8Bit(seeds) + QLatin1Char('/') + QLatin1String(prefix) +
               QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
    if (seed.open(QIODevice::WriteOnly)) {
        seed.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
}

} // namespace text_reader_test
