#!/bin/sh
# Installs the Debian packages the build, the tests and the demo need, where
# missing; packages named as arguments are added (the benchmark's dialog, whiptail).
set -eu

packages="g++ cmake ninja-build pkg-config libncurses-dev libgtest-dev libvterm-dev
          cups-client clang libclang-rt-14-dev groff-base man-db tmux $*"

missing=""
for package in $packages; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
    missing="$missing $package"
  fi
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
# shellcheck disable=SC2086
$sudo apt-get install -y -q --no-install-recommends $missing
