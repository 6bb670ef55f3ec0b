#!/usr/bin/env bash
# Builds the scanner's fuzz target with clang and libFuzzer into build-fuzz/.
# Run it with, for instance:  build-fuzz/fuzz_scanner -max_total_time=300 build-fuzz/corpus
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/build-fuzz"
mkdir -p "$out/corpus"
# The scanners take the address rules in force, so the rules' sources and libraries come too.
# Word splitting wanted: pkg-config prints several flags.
# shellcheck disable=SC2207
libs=($(pkg-config --cflags --libs libpsl libidn2))
clang++ -std=c++20 -O1 -g -Wall -Wextra -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root" "$root/fuzz/fuzz_scanner.cpp" "$root/core/module1.cpp" "$root/core/chunk_scanner.cpp" \
    "$root/tests/core/oracle.cpp" "$root/core/rule_scanner.cpp" "$root/core/address_rules.cpp" "$root/core/domain_check.cpp" \
    "$root/core/written_forms.cpp" "$root/core/current_rules.cpp" "${libs[@]}" -o "$out/fuzz_scanner"
echo "built $out/fuzz_scanner"
