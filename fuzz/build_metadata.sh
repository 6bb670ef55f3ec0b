#!/usr/bin/env bash
# Builds the picture metadata reader's fuzz target with clang and libFuzzer into build-fuzz/.
# Seeds: run the reader's test with OZRA_FUZZ_SEEDS set, for instance
#   OZRA_FUZZ_SEEDS=build-fuzz/corpus_metadata QT_QPA_PLATFORM=offscreen \
#       build/<yours>/tests/documents/documents_picture_metadata
# then, for instance:
#   build-fuzz/fuzz_metadata -max_total_time=600 -rss_limit_mb=2048 -timeout=10 build-fuzz/corpus_metadata
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/build-fuzz"
mkdir -p "$out/corpus_metadata"
# Word splitting wanted: pkg-config prints several flags.
# shellcheck disable=SC2207
qt=($(pkg-config --cflags --libs Qt6Core))
# Qt is built for position-independent code and refuses to be included without it.
flags=(-std=c++20 -O1 -g -Wall -Wextra -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I"$root")
clang++ "${flags[@]}" "$root/fuzz/fuzz_metadata.cpp" "$root/documents/picture_metadata.cpp" \
    "$root/documents/xml_text.cpp" "$root/documents/bom_text.cpp" "${qt[@]}" -lz -o "$out/fuzz_metadata"
echo "built $out/fuzz_metadata"
