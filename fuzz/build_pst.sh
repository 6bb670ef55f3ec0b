#!/usr/bin/env bash
# Builds the Outlook data file reader's fuzz target with clang and libFuzzer into build-fuzz/.
# libpff itself is not instrumented: the sanitizers watch the reader and what libpff hands it.
# Seeds: the stores of the reader's tests, written by them when OZRA_FUZZ_SEEDS is set:
#   OZRA_FUZZ_SEEDS=build-fuzz/corpus_pst build/<yours>/tests/documents/documents_pst_text
# Run it with, for instance:
#   LSAN_OPTIONS=suppressions=fuzz/pff_leaks.supp \
#   build-fuzz/fuzz_pst -max_total_time=600 -rss_limit_mb=2048 -timeout=10 -dict=build-fuzz/pst.dict build-fuzz/corpus_pst
# libpff leaks inside itself on some damaged tables (see pff_leaks.supp).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/build-fuzz"
mkdir -p "$out/corpus_pst"
sources=("$root/documents/pst_text.cpp" "$root/documents/mapi_text.cpp" "$root/documents/html_text.cpp"
    "$root/documents/charset_text.cpp" "$root/documents/mailto_link.cpp" "$root/documents/rtf_text.cpp"
    "$root/documents/rtf_tokenizer.cpp")
# shellcheck disable=SC2046
clang++ -std=c++20 -O1 -g -Wall -Wextra -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root" $(pkg-config --cflags gumbo libpff libbfio) \
    "$root/fuzz/fuzz_pst.cpp" "${sources[@]}" \
    $(pkg-config --libs gumbo libpff libbfio) -o "$out/fuzz_pst"
cat > "$out/pst.dict" <<'WORDS'
"!BDN"
"SM"
"SO"
"\xec\xbc"
"\x7c\xec"
"\xb5\x7c"
"ann@x.org"
WORDS
echo "built $out/fuzz_pst"
