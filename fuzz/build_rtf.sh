#!/usr/bin/env bash
# Builds the RTF reader's fuzz target with clang and libFuzzer into build-fuzz/.
# Seeds: run the RTF reader's test with OZRA_FUZZ_SEEDS set, for instance
#   OZRA_FUZZ_SEEDS=build-fuzz/corpus_rtf QT_QPA_PLATFORM=offscreen build/<yours>/tests/documents/documents_rtf_text
# then, for instance:
#   build-fuzz/fuzz_rtf -dict=build-fuzz/rtf.dict -max_total_time=600 -rss_limit_mb=2048 -timeout=10 build-fuzz/corpus_rtf
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/build-fuzz"
mkdir -p "$out/corpus_rtf"
clang++ -std=c++20 -O1 -g -Wall -Wextra -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root" "$root/fuzz/fuzz_rtf.cpp" "$root/documents/rtf_text.cpp" "$root/documents/rtf_tokenizer.cpp" \
    "$root/documents/charset_text.cpp" "$root/documents/mailto_link.cpp" -o "$out/fuzz_rtf"
cat > "$out/rtf.dict" <<'WORDS'
"{\\rtf1"
"\\ansi"
"\\ansicpg1252"
"\\ansicpg932"
"\\ansicpg1251"
"\\mac"
"\\uc0"
"\\uc2"
"\\u64?"
"\\u-10179?"
"\\u-8704?"
"\\'40"
"\\'82\\'a0"
"{\\*"
"\\fldinst"
"HYPERLINK \x22mailto:"
"\\fldrslt"
"\\field"
"\\bin4 "
"\\par"
"\\cell"
"\\row"
"\\fonttbl"
"\\pict"
"\\info"
"\\author"
"\\~"
"\\_"
"\\\x0a"
"%40"
"ann@x.org"
WORDS
echo "built $out/fuzz_rtf"
