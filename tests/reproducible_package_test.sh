#!/bin/sh
# The Debian package is reproducible: two builds from two clones of the last commit, in
# folders of other names and depths (one building inside its clone, one outside it), give
# byte-identical .deb files, and no installed file names a clone or a build folder.
# A package already built from SOURCE_DIR (as scripts/test.sh leaves it) stands for the
# first clone's when it was built from the last commit, the tree holds no change since and
# nothing in it is newer than the package; else both clones are built. .ci/run runs it: two
# Release builds are too slow for the tests' own run.
# usage: reproducible_package_test.sh SOURCE_DIR [PACKAGE.deb]
set -e
source=$(cd "$1" && pwd -P)
given=$2
fail() {
    echo "reproducible package: $*"
    exit 1
}
commit=$(git -C "$source" rev-parse HEAD) || fail "$source is not a git clone"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Clones the last commit into $1 and builds the package in $2; prints the package's path.
build_from_clone() {
    git clone -q "$source" "$1" && git -C "$1" checkout -q "$commit" || fail "cannot clone $source into $1"
    (cd "$1" && PACKAGE_BUILD_DIR="$2" scripts/package.sh) >"$scratch/log" 2>&1 || {
        cat "$scratch/log"
        fail "scripts/package.sh failed in $1"
    }
    tail -n 1 "$scratch/log"
}

# Each clone's folder carries a random name of 32 letters: the compiler may build a string
# 8 or 16 bytes at a time, so a path longer than that is only found in pieces, and every 8
# letters of the name are looked for.
marker() { tr -dc 'a-z0-9' </dev/urandom | head -c 32; }
pieces() {
    i=1
    while [ $((i + 7)) -le ${#1} ]; do
        printf '%s\n' "$1" | cut -c "$i-$((i + 7))"
        i=$((i + 1))
    done
}
first_marker=$(marker)
second_marker=$(marker)
first_clone="$scratch/$first_marker/nestegg"
first_build="$first_clone/build-release"
# The date of the first file in a package: the commit's it was built from.
package_date() {
    TZ=UTC date -d "$(dpkg-deb --fsys-tarfile "$1" | TZ=UTC tar -tv --full-time | head -n 1 | awk '{ print $4, $5 }')" +%s
}
if [ -f "$given" ] && [ -z "$(git -C "$source" status --porcelain)" ] &&
    [ "$(package_date "$given")" = "$(git -C "$source" log -1 --format=%ct)" ] &&
    [ -z "$(find "$source" -mindepth 1 -path "$source/.git" -prune -o -path "$source/build*" -prune -o -newer "$given" -print | head -n 1)" ]; then
    first=$given
    first_clone=$source
    first_build=$(cd "$(dirname "$given")" && pwd -P)
else
    [ -z "$given" ] || echo "reproducible package: $given is not the last commit's package: building two clones"
    first=$(build_from_clone "$first_clone" "$first_build")
fi
second_clone="$scratch/second-place/$second_marker/deeper/suite"
second_build="$scratch/second-place/$second_marker/package-build"
second=$(build_from_clone "$second_clone" "$second_build")

if ! cmp -s "$first" "$second"; then
    dpkg-deb -c "$first" >"$scratch/first.list" && dpkg-deb -c "$second" >"$scratch/second.list"
    diff "$scratch/first.list" "$scratch/second.list" || true
    dpkg-deb -R "$first" "$scratch/first" && dpkg-deb -R "$second" "$scratch/second"
    diff -rq "$scratch/first" "$scratch/second" || true
    fail "$first and $second differ (above: how their file lists differ, then which files)"
fi

dpkg -x "$first" "$scratch/installed"
# shellcheck disable=SC2046 # a piece a word
found=$(sh "$source/tests/no_build_paths.sh" "$scratch/installed" "$first_clone" "$first_build" "$second_clone" \
    "$second_build" $(pieces "$first_marker") $(pieces "$second_marker")) || fail "$found"
echo "reproducible package: $first and $second, from two clones of $commit, are the same bytes"
