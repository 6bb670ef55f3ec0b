#!/usr/bin/env bash
# Builds the scanner's fuzz target with clang and libFuzzer into build-fuzz/.
# Run it with, for instance:  build-fuzz/fuzz_scanner -max_total_time=300 build-fuzz/corpus
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/build-fuzz"
mkdir -p "$out/corpus"
clang++ -std=c++20 -O1 -g -Wall -Wextra -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root" "$root/fuzz/fuzz_scanner.cpp" "$root/core/module1.cpp" "$root/core/chunk_scanner.cpp" \
    "$root/tests/core/oracle.cpp" -o "$out/fuzz_scanner"
echo "built $out/fuzz_scanner"
