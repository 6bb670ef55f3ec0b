#!/usr/bin/env bash
# Builds the dispatcher's fuzz target (the recognition of a file by its content, archives,
# compressed files, text with a byte-order mark, pictures, and the mail and XML readers it
# reaches through them) with clang and libFuzzer into
# build-fuzz/. Seeds: the files of the dispatcher's tests, written by them when
# OZRA_FUZZ_SEEDS is set (the bombs among them are a few kilobytes each):
#   OZRA_FUZZ_SEEDS=build-fuzz/corpus_archive QT_QPA_PLATFORM=offscreen \
#       build/<yours>/tests/documents/documents_inside_reader
# Run it with, for instance:
#   build-fuzz/fuzz_archive -max_len=65536 -max_total_time=600 -rss_limit_mb=2048 -timeout=10 \
#       build-fuzz/corpus_archive
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/build-fuzz"
mkdir -p "$out/corpus_archive"
# Word splitting wanted: pkg-config prints several flags.
# shellcheck disable=SC2207
libraries=($(pkg-config --cflags --libs libarchive gmime-3.0 poppler-cpp libgsf-1 Qt6Core))
documents=(inside_reader archive_text bom_text content_kind mail_text mail_lines mail_gmime xml_text xml_prelexer
    xml_roles zip_package pdf_text picture_text ole_text msg_text office_ole_text mapi_text tnef_text)
sources=("$root/fs/file_reader.cpp")
for name in "${documents[@]}"; do
    sources+=("$root/documents/$name.cpp")
done
# Qt's headers insist on position-independent code.
clang++ -std=c++20 -O1 -g -Wall -Wextra -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root" "$root/fuzz/fuzz_archive.cpp" "${sources[@]}" "${libraries[@]}" -o "$out/fuzz_archive"
echo "built $out/fuzz_archive"
