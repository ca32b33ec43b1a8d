#!/bin/sh
# Builds the Debian package (release build, lintian), then the test build
# (sanitizers on), and runs the whole test suite, the package's tests included.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/tools/install-deps.sh"
"$root/tools/package.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCNF_SANITIZE=ON \
  -DCNF_PACKAGE_DIR="$root/build-release" >/dev/null
cmake --build "$root/build"
ctest --test-dir "$root/build" --output-on-failure -j "$(nproc)"
