#!/usr/bin/env bash
# Builds the vCard and iCalendar reader's fuzz target with clang and libFuzzer into build-fuzz/.
# Seeds: run the reader's test with OZRA_FUZZ_SEEDS set, for instance
#   OZRA_FUZZ_SEEDS=build-fuzz/corpus_vcard QT_QPA_PLATFORM=offscreen build/<yours>/tests/documents/documents_vcard_text
# then, for instance:
#   build-fuzz/fuzz_vcard -dict=build-fuzz/vcard.dict -max_total_time=600 -rss_limit_mb=2048 -timeout=10 \
#       build-fuzz/corpus_vcard
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/build-fuzz"
mkdir -p "$out/corpus_vcard"
clang++ -std=c++20 -O1 -g -Wall -Wextra -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root" "$root/fuzz/fuzz_vcard.cpp" "$root/documents/vcard_text.cpp" "$root/documents/charset_text.cpp" \
    "$root/documents/mailto_link.cpp" -o "$out/fuzz_vcard"
cat > "$out/vcard.dict" <<'WORDS'
"BEGIN:VCARD"
"BEGIN:VCALENDAR"
"END:VCARD"
"VERSION:2.1"
"EMAIL;"
"ENCODING=QUOTED-PRINTABLE"
"QUOTED-PRINTABLE"
"ENCODING=b"
"BASE64"
"CHARSET=ISO-8859-1"
"CHARSET=windows-1251"
"CHARSET=SHIFT_JIS"
"CHARSET=UTF-16"
"=\x0d\x0a"
"\x0d\x0a "
"\x0a\x09"
"=40"
"\\n"
"\\,"
"\\;"
"ATTENDEE;CN=\x22"
":mailto:"
"%40"
"?cc="
"ann@x.org"
WORDS
echo "built $out/fuzz_vcard"
