#!/bin/sh
# Builds the utility and starts it in ./demo, beside a stand-in invoicing program.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCNF_TESTS=OFF >/dev/null
cmake --build "$root/build-release" --target cnf-qx21

mkdir -p "$root/demo"
cp "$root/tools/QX-standin.sh" "$root/demo/QX"
chmod +x "$root/demo/QX"
cd "$root/demo"
exec "$root/build-release/cnf-qx21"
