#!/bin/sh
# Installs the Debian packages the build, the tests and the demo need, where
# missing; packages named as arguments are added (the benchmark's dialog, whiptail).
set -eu

packages="g++ cmake ninja-build pkg-config libncurses-dev libcups2-dev libgtest-dev libvterm-dev
          cups-client cups ghostscript poppler-utils clang libclang-rt-14-dev groff-base man-db
          xvfb xterm xdotool xclip screen tmux rxvt-unicode e2fsprogs acl attr util-linux dpkg-dev file lintian
          bash-completion ansible-core locales $*"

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
# Another apt or dpkg at work (a second set-up command, the machine's own updates)
# is waited for, not failed on: install waits through apt's own lock timeout;
# update does not honour it, so it is tried again while the lock is the reason.
wait_seconds=600
log=$(mktemp)
trap 'rm -f "$log"' EXIT
waited=0
until $sudo apt-get update -q >"$log" 2>&1; do
  if ! grep -q 'Could not get lock' "$log" || [ "$waited" -ge "$wait_seconds" ]; then
    cat "$log"
    exit 1
  fi
  [ "$waited" -eq 0 ] && echo "Waiting for another package manager to finish..."
  sleep 5
  waited=$((waited + 5))
done
# shellcheck disable=SC2086
$sudo apt-get -o DPkg::Lock::Timeout="$wait_seconds" install -y -q --no-install-recommends $missing
