#!/usr/bin/env bash
# Builds the HTML reader's fuzz target with clang and libFuzzer into build-fuzz/.
# Seeds: run the HTML reader's test with OZRA_FUZZ_SEEDS set, for instance
#   OZRA_FUZZ_SEEDS=build-fuzz/corpus_html QT_QPA_PLATFORM=offscreen build/<yours>/tests/documents/documents_html_text
# then, for instance:
#   build-fuzz/fuzz_html -dict=build-fuzz/html.dict -max_total_time=600 -rss_limit_mb=2048 -timeout=10 \
#       build-fuzz/corpus_html
# gumbo itself is Debian's build, without sanitizers: the target checks what is made of its tree.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/build-fuzz"
mkdir -p "$out/corpus_html"
# shellcheck disable=SC2046
clang++ -std=c++20 -O1 -g -Wall -Wextra -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root" $(pkg-config --cflags gumbo) "$root/fuzz/fuzz_html.cpp" "$root/documents/html_text.cpp" \
    "$root/documents/charset_text.cpp" "$root/documents/mailto_link.cpp" $(pkg-config --libs gumbo) \
    -o "$out/fuzz_html"
cat > "$out/html.dict" <<'WORDS'
"<!DOCTYPE html>"
"<html>"
"<body>"
"<p>"
"</p>"
"<br>"
"<td>"
"<table>"
"<span>"
"<b>"
"</b>"
"<a href=\x22mailto:"
"<script>"
"</script>"
"<style>"
"<![CDATA["
"<!--"
"-->"
"<meta charset=\x22windows-1251\x22>"
"<meta charset=\x22shift_jis\x22>"
"&#64;"
"&#x40;"
"&commat;"
"&amp;"
"%40"
"?cc="
"ann@x.org"
WORDS
echo "built $out/fuzz_html"
