#!/usr/bin/env bash
# Builds the fuzz target of what a drop of files means with clang and libFuzzer into build-fuzz/.
# Run it with, for instance:
#   build-fuzz/fuzz_drop -dict=build-fuzz/drop.dict -max_total_time=300 -timeout=10 build-fuzz/corpus_drop
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/build-fuzz"
mkdir -p "$out/corpus_drop"
# Word splitting wanted: pkg-config prints several flags.
# shellcheck disable=SC2207
qt=($(pkg-config --cflags --libs Qt6Core))
# Qt is built for position-independent code and refuses to be included without it.
flags=(-std=c++20 -O1 -g -Wall -Wextra -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I"$root")
clang++ "${flags[@]}" "$root/fuzz/fuzz_drop.cpp" "$root/services/drop_meaning.cpp" "$root/services/source_fields.cpp" \
    "$root/services/path_text.cpp" "$root/fs/dir_listing.cpp" "${qt[@]}" -o "$out/fuzz_drop"
printf '\001d/a.txt\n\001d/b.txt\n' > "$out/corpus_drop/two_files"
printf '\000d\n' > "$out/corpus_drop/folder"
printf '\001d/p, q\n\005d/x!y\\z\n' > "$out/corpus_drop/odd_names"
cat > "$out/drop.dict" <<'WORDS'
", "
"!"
"\\"
"*"
"?"
"*.*"
"/."
"/"
"\x01d/"
"\x00"
"\x05d/"
"file:///"
"file://localhost/"
"%2C%20"
WORDS
echo "built $out/fuzz_drop"
