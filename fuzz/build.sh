#!/usr/bin/env bash
# Builds every fuzz target with clang through CMake (the OZRA_FUZZ option; the targets are
# listed in fuzz/CMakeLists.txt) into build-fuzz/, under AddressSanitizer and
# UndefinedBehaviorSanitizer. With OZRA_FUZZ_TSAN=1 it builds the ThreadSanitizer targets
# into build-fuzz-tsan/ instead. Run a target with fuzz/run.sh.
# CMAKE_BUILD_PARALLEL_LEVEL sets the number of jobs (all processors unless set).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/build-fuzz"
options=(-DCMAKE_CXX_COMPILER=clang++ -DOZRA_FUZZ=ON -DBUILD_TESTING=OFF -DOZRA_BENCHMARKS=OFF)
if [[ ${OZRA_FUZZ_TSAN-} == 1 ]]; then
    out="$root/build-fuzz-tsan"
    options+=(-DOZRA_FUZZ_TSAN=ON)
fi
if command -v ccache >/dev/null; then
    options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$out" "${options[@]}"
cmake --build "$out" --target ozra_fuzz -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
echo "built the fuzz targets in $out"
