#!/usr/bin/env bash
# Installs what is missing, builds into build/release and starts the program.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install_deps.sh"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build "$root/build/release" --target ozra_email_extractor -j "$(nproc)"
exec "$root/build/release/ozra_email_extractor" "$@"
