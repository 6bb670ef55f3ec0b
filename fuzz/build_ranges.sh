#!/usr/bin/env bash
# Builds the fuzz target of the parallel file run (ranges, chunks and threads picked by the
# input, against a scan of the whole text) with clang and libFuzzer into build-fuzz/.
# Run it with, for instance:
#   build-fuzz/fuzz_ranges -max_len=8192 -max_total_time=600 build-fuzz/corpus_ranges
# OZRA_FUZZ_TSAN=1 builds build-fuzz/fuzz_ranges_tsan under ThreadSanitizer instead, to replay
# that corpus looking for races:  build-fuzz/fuzz_ranges_tsan build-fuzz/corpus_ranges/*
# Its code has no coverage counters (the workers would race on them, which is the fuzzer's
# own doing, not the program's), so it replays inputs and does not fuzz.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/build-fuzz"
mkdir -p "$out/corpus_ranges"
if [[ ${OZRA_FUZZ_TSAN-} == 1 ]]; then
    sanitizers=(-fsanitize=thread)
    coverage=()
    target=$out/fuzz_ranges_tsan
else
    sanitizers=(-fsanitize=address,undefined -fno-sanitize-recover=all)
    coverage=(-fsanitize=fuzzer-no-link)
    target=$out/fuzz_ranges
fi
# Word splitting wanted: pkg-config prints several flags.
# shellcheck disable=SC2207
abseil=($(pkg-config --cflags --libs absl_flat_hash_set absl_hash))
objects=$(mktemp -d)
trap 'rm -rf "$objects"' EXIT
for source in core/module1.cpp core/chunk_scanner.cpp core/address_list.cpp core/address_index.cpp \
    fs/dir_listing.cpp fs/file_reader.cpp fs/storage_kind.cpp pipeline/file_listing.cpp pipeline/file_run.cpp \
    pipeline/file_scan.cpp pipeline/scan_pool.cpp pipeline/scan_unit.cpp; do
    clang++ -std=c++20 -O1 -g -Wall -Wextra -pthread "${sanitizers[@]}" "${coverage[@]}" -I"$root" \
        -c "$root/$source" -o "$objects/$(echo "$source" | tr / _).o"
done
# Under ThreadSanitizer the target itself has no counters either: its reader factory runs on
# the workers.
harness=(-fsanitize=fuzzer)
[[ ${OZRA_FUZZ_TSAN-} == 1 ]] && harness=()
clang++ -std=c++20 -O1 -g -Wall -Wextra -pthread "${harness[@]}" "${sanitizers[@]}" -I"$root" \
    -c "$root/fuzz/fuzz_ranges.cpp" -o "$objects/fuzz_ranges.o"
clang++ -fsanitize=fuzzer "${sanitizers[@]}" -pthread "$objects"/*.o "${abseil[@]}" -o "$target"
echo "built $target"
