#!/bin/sh
# Builds cnf-qx21 in Release and measures what a save costs (F10 and set), beside
# other builds given as arguments (another checkout's release binary, say), and
# what taking the lock costs. Options go to the benchmark (--rounds N).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"

"$root/tools/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCNF_TESTS=OFF >/dev/null
cmake --build "$build" --target cnf-qx21 cnf-bench-saves
exec "$build/bench/cnf-bench-saves" "$@" "$build/cnf-qx21"
