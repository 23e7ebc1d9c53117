#!/bin/sh
# Installs the Debian packages a job needs, when any is missing:
#   scripts/install-deps.sh build   building the programs and their Debian package
#   scripts/install-deps.sh         that and the tests, the fuzz targets and the benchmarks
#   scripts/install-deps.sh --list build|test   prints one list, a package a line
set -e
# Building the programs and packaging them.
build_packages="cmake g++ make pkg-config libncurses-dev dpkg-dev"
# The tests, the fuzz targets and the benchmarks, on top of the build's.
test_packages="libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev ncurses-term man-db groff-base clang libclang-rt-14-dev strace lintian git python3-html5lib chromium tmux screen"

usage="usage: scripts/install-deps.sh [build] | --list build|test"
case "$1" in
    "") packages="$build_packages $test_packages" ;;
    build) packages=$build_packages ;;
    --list)
        case "$2" in
            build) printf '%s\n' $build_packages ;;
            test) printf '%s\n' $test_packages ;;
            *) echo "$usage" >&2; exit 2 ;;
        esac
        exit 0
        ;;
    *) echo "$usage" >&2; exit 2 ;;
esac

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
