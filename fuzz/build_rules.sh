#!/usr/bin/env bash
# Builds the fuzz target of the rule-aware scanner with clang and libFuzzer into build-fuzz/.
# Run it with, for instance:
#   build-fuzz/fuzz_rules -dict=fuzz/rules.dict -max_total_time=600 build-fuzz/corpus_rules
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/build-fuzz"
mkdir -p "$out/corpus_rules"
# Word splitting wanted: pkg-config prints several flags.
# shellcheck disable=SC2207
libs=($(pkg-config --cflags --libs libpsl libidn2))
clang++ -std=c++20 -O1 -g -Wall -Wextra -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root" "$root/fuzz/fuzz_rules.cpp" "$root/core/rule_scanner.cpp" "$root/core/address_rules.cpp" \
    "$root/core/domain_check.cpp" "$root/core/written_forms.cpp" "$root/core/module1.cpp" \
    "$root/core/chunk_scanner.cpp" "$root/core/current_rules.cpp" "${libs[@]}" -o "$out/fuzz_rules"
echo "built $out/fuzz_rules"
