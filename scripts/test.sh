#!/bin/sh
# Builds the suite and the Debian package (in build/package-build, which the package test
# checks), and runs every test.
set -e
cd "$(dirname "$0")/.."
scripts/build.sh
build=${BUILD_DIR:-build}
PACKAGE_BUILD_DIR="$build/package-build" scripts/package.sh >/dev/null
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
