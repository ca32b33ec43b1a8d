#!/bin/sh
# Builds the release binary and the Debian package cnf-qx21_<version>_<arch>.deb
# in build-release/, then checks the package with lintian: any error or warning fails.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-release"

"$root/tools/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCNF_TESTS=OFF >/dev/null
cmake --build "$build"
rm -f "$build"/cnf-qx21_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls "$build"/cnf-qx21_*.deb)
status=0
report=$(lintian --fail-on error,warning "$package" 2>&1) || status=$?
# lintian says so when it runs as root, as CI does; that is no finding.
printf '%s\n' "$report" | grep -v -e '^$' -e 'running with root privileges' || true
if [ "$status" -ne 0 ]; then
  echo "lintian found errors or warnings in $package"
  exit 1
fi
echo "$package"
