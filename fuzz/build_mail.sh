#!/usr/bin/env bash
# Builds the mail reader's fuzz target with clang and libFuzzer into build-fuzz/.
# Seeds: the mails of the reader's tests, written by them when OZRA_FUZZ_SEEDS is set:
#   OZRA_FUZZ_SEEDS=build-fuzz/corpus_mail build/<yours>/tests/documents/documents_mail_text
# Run it with, for instance:
#   build-fuzz/fuzz_mail -max_total_time=600 -rss_limit_mb=2048 -timeout=10 -dict=fuzz/mail.dict build-fuzz/corpus_mail
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/build-fuzz"
mkdir -p "$out/corpus_mail"
# shellcheck disable=SC2046
clang++ -std=c++20 -O1 -g -Wall -Wextra -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root" $(pkg-config --cflags gmime-3.0) \
    "$root/fuzz/fuzz_mail.cpp" "$root/documents/mail_text.cpp" "$root/documents/mail_lines.cpp" \
    "$root/documents/mail_gmime.cpp" \
    $(pkg-config --libs gmime-3.0) -o "$out/fuzz_mail"
echo "built $out/fuzz_mail"
