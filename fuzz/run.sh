#!/usr/bin/env bash
# Runs one fuzz target that fuzz/build.sh built, with the options its line in
# fuzz/CMakeLists.txt gives it (dictionary, limits, environment):
#   bash fuzz/run.sh NAME [SECONDS [libFuzzer flag...]]
# NAME with or without "fuzz_" (xml, fuzz_pdf_here, ranges_tsan); SECONDS 300 unless given.
# Flags given here come after the target's own, and libFuzzer takes the last of a flag.
# The corpus is build-fuzz/corpus_<corpus>; while it is empty, a run first fills it from
# fuzz/seeds/<corpus>/ and from the test that writes seeds (OZRA_FUZZ_SEEDS), found in the
# build folder of the tests that OZRA_SEED_BUILD names (build/release unless set).
# A finding is saved in build-fuzz/findings_<name>/. A ThreadSanitizer target replays its
# corpus once and does not fuzz.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if (($# < 1)); then
    echo "usage: $0 NAME [SECONDS [libFuzzer flag...]]" >&2
    exit 2
fi
name=fuzz_${1#fuzz_}
shift
seconds=300
if (($# > 0)); then
    seconds=$1
    shift
fi
build=""
for candidate in "$root/build-fuzz" "$root/build-fuzz-tsan"; do
    if [[ -f $candidate/$name.run ]]; then
        build=$candidate
    fi
done
if [[ -z $build ]]; then
    echo "$name is not built: bash fuzz/build.sh (OZRA_FUZZ_TSAN=1 for a ThreadSanitizer target)" >&2
    exit 2
fi
corpus="" dict="" seeds="" replay=0 flags=() environment=()
# shellcheck source=/dev/null
source "$build/$name.run"
corpus_dir="$root/build-fuzz/corpus_$corpus"
findings="$root/build-fuzz/findings_${name#fuzz_}"
mkdir -p "$corpus_dir" "$findings"

if [[ -z $(ls -A "$corpus_dir") ]]; then
    if [[ -d $root/fuzz/seeds/$corpus ]]; then
        cp "$root/fuzz/seeds/$corpus"/* "$corpus_dir"/
    fi
    if [[ -n $seeds ]]; then
        test_build=${OZRA_SEED_BUILD:-$root/build/release}
        if [[ -x $test_build/$seeds ]]; then
            config=$(mktemp -d)
            OZRA_FUZZ_SEEDS=$corpus_dir QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 XDG_CONFIG_HOME=$config \
                "$test_build/$seeds" >/dev/null || echo "$seeds failed; its seeds may be incomplete" >&2
            rm -rf "$config"
        else
            echo "no seeds from $seeds: build the tests into $test_build or set OZRA_SEED_BUILD" >&2
        fi
    fi
    count=$(find "$corpus_dir" -type f | wc -l)
    if ((count > 0)); then
        echo "seeded $corpus_dir with $count files"
    fi
fi

dict_flag=()
if [[ -n $dict ]]; then
    dict_flag=(-dict="$dict")
fi
if ((replay)); then
    inputs=("$corpus_dir"/*)
    if [[ ! -e ${inputs[0]} ]]; then
        echo "nothing to replay in $corpus_dir: run fuzz/run.sh ${corpus} first" >&2
        exit 2
    fi
    exec env "${environment[@]}" "$build/$name" "${flags[@]}" "$@" "${inputs[@]}"
fi
exec env "${environment[@]}" "$build/$name" -max_total_time="$seconds" -artifact_prefix="$findings/" \
    "${dict_flag[@]}" "${flags[@]}" "$@" "$corpus_dir"
