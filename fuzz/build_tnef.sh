#!/usr/bin/env bash
# Builds the TNEF reader's fuzz target with clang and libFuzzer into build-fuzz/.
# Seeds: the TNEF streams of the reader's tests, written by them when OZRA_FUZZ_SEEDS is set
# (with the compound files, which it reads as no TNEF):
#   OZRA_FUZZ_SEEDS=build-fuzz/corpus_tnef build/<yours>/tests/documents/documents_ole_text
# Run it with, for instance:
#   build-fuzz/fuzz_tnef -max_total_time=600 -rss_limit_mb=2048 -timeout=10 build-fuzz/corpus_tnef
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/build-fuzz"
mkdir -p "$out/corpus_tnef"
clang++ -std=c++20 -O1 -g -Wall -Wextra -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root" "$root/fuzz/fuzz_tnef.cpp" "$root/documents/tnef_text.cpp" "$root/documents/mapi_text.cpp" \
    -o "$out/fuzz_tnef"
echo "built $out/fuzz_tnef"
