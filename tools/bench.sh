#!/bin/sh
# Builds cnf-qx21 and the benchmark in Release and measures it beside dialog,
# whiptail and a minimal curses program. Arguments go to the benchmark
# (--rounds N, --dump DIR).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"

"$root/tools/install-deps.sh" dialog whiptail
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCNF_TESTS=OFF >/dev/null
cmake --build "$build" --target cnf-qx21 cnf-bench cnf-bench-floor
exec "$build/bench/cnf-bench" "$@" "$build/cnf-qx21" "$build/bench/cnf-bench-floor"
