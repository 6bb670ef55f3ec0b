#pragma once

// The words and addresses the generated documents of bench_documents are made of.

#include "bench/bench_rng.h"

#include <QString>

#include <iterator>
#include <vector>

namespace bench_documents {

using rng = bench_rng;

inline const char* const k_words[] = {"the",    "meeting", "invoice", "project", "please", "regards", "attached",
                                      "review", "office",  "update",  "thanks",  "report", "budget",  "client"};

struct corpus {
    std::vector<QString> addresses; // the pool every document draws from
    rng r{20261224};

    QString address() { return addresses[r.below(addresses.size())]; }
    // A paragraph of words with one address in it.
    QString paragraph() {
        QString p;
        for (int i = 0; i < 8; ++i) {
            p += QLatin1String(k_words[r.below(std::size(k_words))]) + QLatin1Char(' ');
        }
        return p + address() + QStringLiteral(" end.");
    }
};

} // namespace bench_documents
