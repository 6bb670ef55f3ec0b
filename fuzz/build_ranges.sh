#!/usr/bin/env bash
# Builds the fuzz target of the parallel file run (ranges, chunks and threads picked by the
# input, against a scan of the whole text) with clang and libFuzzer into build-fuzz/.
# Run it with, for instance:
#   build-fuzz/fuzz_ranges -max_len=8192 -max_total_time=600 build-fuzz/corpus_ranges
# or built with -fsanitize=fuzzer,thread instead (OZRA_FUZZ_TSAN=1) to look for races.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/build-fuzz"
mkdir -p "$out/corpus_ranges"
sanitizers=address,undefined
[[ ${OZRA_FUZZ_TSAN-} == 1 ]] && sanitizers=thread
# Word splitting wanted: pkg-config prints several flags.
# shellcheck disable=SC2207
abseil=($(pkg-config --cflags --libs absl_flat_hash_set absl_hash))
clang++ -std=c++20 -O1 -g -Wall -Wextra -fsanitize=fuzzer,$sanitizers -fno-sanitize-recover=all -pthread \
    -I"$root" "$root/fuzz/fuzz_ranges.cpp" \
    "$root/core/module1.cpp" "$root/core/chunk_scanner.cpp" "$root/core/address_list.cpp" \
    "$root/core/address_index.cpp" "$root/fs/dir_listing.cpp" "$root/fs/file_reader.cpp" \
    "$root/fs/storage_kind.cpp" "$root/pipeline/file_listing.cpp" "$root/pipeline/file_run.cpp" \
    "$root/pipeline/file_scan.cpp" "$root/pipeline/scan_pool.cpp" "$root/pipeline/known_addresses.cpp" \
    "${abseil[@]}" -o "$out/fuzz_ranges"
echo "built $out/fuzz_ranges"
