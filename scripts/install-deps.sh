#!/bin/sh
# Installs the Debian packages the build and the tests need, when any is missing.
set -e
packages="cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev libncurses-dev ncurses-term man-db groff-base clang libclang-rt-14-dev strace dpkg-dev tmux screen"
missing=""
for p in $packages; do
  # Unpacked and configured is installed, even while a trigger of another package is pending.
  case "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" in
    *" installed" | *" triggers-pending" | *" triggers-awaited") ;;
    *) missing="$missing $p" ;;
  esac
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
# Another install holding the package lock is waited for, up to ten minutes.
wait_lock="-o DPkg::Lock::Timeout=600"
$SUDO apt-get $wait_lock update -qq || true
$SUDO apt-get $wait_lock install -y -qq $missing
