#!/usr/bin/env bash
# Builds the byte-order-mark reader's fuzz target with clang and libFuzzer into build-fuzz/.
# Run it with, for instance:
#   build-fuzz/fuzz_bom -max_total_time=600 -rss_limit_mb=2048 -timeout=10 build-fuzz/corpus_bom
# Its seeds are written here: each mark before a few characters, good and bad.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/build-fuzz"
mkdir -p "$out/corpus_bom"
# The marks are recognised in content_kind, which asks the mail, OLE2 and TNEF readers whether a
# file is theirs.
# shellcheck disable=SC2046
clang++ -std=c++20 -O1 -g -Wall -Wextra -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root" $(pkg-config --cflags gmime-3.0 libgsf-1) "$root/fuzz/fuzz_bom.cpp" "$root/documents/bom_text.cpp" \
    "$root/documents/content_kind.cpp" "$root/documents/mail_text.cpp" "$root/documents/mail_lines.cpp" \
    "$root/documents/mail_gmime.cpp" "$root/documents/ole_text.cpp" "$root/documents/msg_text.cpp" \
    "$root/documents/office_ole_text.cpp" "$root/documents/mapi_text.cpp" "$root/documents/tnef_text.cpp" \
    $(pkg-config --libs gmime-3.0 libgsf-1) -o "$out/fuzz_bom"
# Two leading bytes pick the chunk and the step; the text follows.
printf '\x03\x05\xef\xbb\xbfa\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xc0\xaf\xed\xa0\x80' > "$out/corpus_bom/utf8"
printf '\x02\x03\xff\xfea\x00\xe9\x00=\xd8\x00\xde=\xd8A\x00\x00\xde' > "$out/corpus_bom/utf16le"
printf '\x05\x01\xfe\xff\x00a\xd8=\xde\x00\xdc\x00' > "$out/corpus_bom/utf16be"
printf '\x07\x02\xff\xfe\x00\x00a\x00\x00\x00\x00\xf6\x01\x00\x00\x00\x11\x00' > "$out/corpus_bom/utf32le"
printf '\x01\x04\x00\x00\xfe\xff\x00\x01\xf6\x00\x00\x00\xd8\x00\x00' > "$out/corpus_bom/utf32be"
echo "built $out/fuzz_bom"
