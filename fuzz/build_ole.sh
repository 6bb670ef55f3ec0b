#!/usr/bin/env bash
# Builds the OLE2 reader's fuzz target with clang and libFuzzer into build-fuzz/.
# Seeds: the compound files of the reader's tests, written by them when OZRA_FUZZ_SEEDS is set:
#   OZRA_FUZZ_SEEDS=build-fuzz/corpus_ole build/<yours>/tests/documents/documents_ole_text
# Run it with, for instance:
#   LSAN_OPTIONS=suppressions=fuzz/gsf_leaks.supp ASAN_OPTIONS=fast_unwind_on_malloc=0 \
#   build-fuzz/fuzz_ole -max_total_time=600 -rss_limit_mb=2048 -timeout=10 build-fuzz/corpus_ole
# libgsf leaks inside itself on some hostile files (see gsf_leaks.supp); the slow unwinding
# lets the suppression see that the leak is libgsf's.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/build-fuzz"
mkdir -p "$out/corpus_ole"
sources=("$root/documents/ole_text.cpp" "$root/documents/msg_text.cpp" "$root/documents/office_ole_text.cpp"
    "$root/documents/mapi_text.cpp")
# shellcheck disable=SC2046
clang++ -std=c++20 -O1 -g -Wall -Wextra -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root" $(pkg-config --cflags libgsf-1) \
    "$root/fuzz/fuzz_ole.cpp" "${sources[@]}" \
    $(pkg-config --libs libgsf-1) -o "$out/fuzz_ole"
echo "built $out/fuzz_ole"
