#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: on a normal
# build (build/release) and under AddressSanitizer and UndefinedBehaviorSanitizer
# (build/sanitize); then the tests of the file run, whose workers are threads, and of the
# PDF reader on those threads, a third time under ThreadSanitizer (build/tsan). Any failing
# test or sanitizer report fails the script.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install_deps.sh"
jobs=$(nproc)

cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
cmake --build "$root/build/release" -j "$jobs"
ctest --test-dir "$root/build/release" --output-on-failure -j "$jobs"

cmake -S "$root" -B "$root/build/sanitize" -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON -DOZRA_SANITIZE=ON
cmake --build "$root/build/sanitize" -j "$jobs"
ctest --test-dir "$root/build/sanitize" --output-on-failure -j "$jobs"

cmake -S "$root" -B "$root/build/tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DOZRA_TSAN=ON
cmake --build "$root/build/tsan" -j "$jobs" --target pipeline_tests
ctest --test-dir "$root/build/tsan" --output-on-failure -j "$jobs" -L 'pipeline|threads'
