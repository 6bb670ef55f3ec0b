#!/usr/bin/env bash
# Builds the saved-list reader's fuzz target with clang and libFuzzer into build-fuzz/.
# Run it with, for instance:
#   build-fuzz/fuzz_list_lines -max_len=8192 -max_total_time=300 build-fuzz/corpus_list_lines
# Its seeds are written here: the first byte picks the chunk size, the list follows.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/build-fuzz"
mkdir -p "$out/corpus_list_lines"
# module1 takes the address rules in force, so the rules' sources and libraries come too.
# Word splitting wanted: pkg-config prints several flags.
# shellcheck disable=SC2207
libs=($(pkg-config --cflags --libs libpsl libidn2))
clang++ -std=c++20 -O1 -g -Wall -Wextra -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root" "$root/fuzz/fuzz_list_lines.cpp" "$root/core/list_lines.cpp" "$root/core/module1.cpp" "$root/core/chunk_scanner.cpp" \
    "$root/core/rule_scanner.cpp" "$root/core/address_rules.cpp" "$root/core/domain_check.cpp" \
    "$root/core/written_forms.cpp" "$root/core/current_rules.cpp" "${libs[@]}" -o "$out/fuzz_list_lines"
printf '\x03ann@x.org\r\nbob@y.net\r\n' > "$out/corpus_list_lines/crlf"
printf '\x05\nann@x.org\n\nbob@y.net' > "$out/corpus_list_lines/lf"
printf '\x01ann@x.org\nhello\n' > "$out/corpus_list_lines/word"
printf '\x07a@b.c d@e.f\n@x.org\na.@b..c\n' > "$out/corpus_list_lines/odd"
echo "built $out/fuzz_list_lines"
