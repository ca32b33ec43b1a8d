#!/bin/sh
# Fuzzes the settings file reader and writer for a bounded time (seconds, default 60).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}

cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCNF_FUZZ=ON >/dev/null
cmake --build "$root/build-fuzz" --target settings-fuzzer

# Work on a copy: the seeds in the repository stay as they are.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus"
cp "$root"/tests/fuzz/corpus/* "$work/corpus/"
status=0
"$root/build-fuzz/tests/fuzz/settings-fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix="$work/" "$work/corpus" >"$work/log" 2>&1 || status=$?
grep -E 'stat::number_of_executed_units' "$work/log" || true
if [ "$status" -ne 0 ]; then
  tail -n 40 "$work/log"
  echo "the fuzzer found a failing input"
  exit 1
fi
