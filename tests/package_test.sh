#!/bin/sh
# Checks the Debian package that scripts/package.sh built in PACKAGE_DIR (scripts/test.sh
# builds it there before the tests run): what it holds, that no installed file names the
# folders it was built in, its copyright file against LICENSE; unpacks it into a scratch
# folder and runs both programs, a command of each and a manual page from there. lintian
# judges the package and, through a source package holding the copyright file alone, that
# file's machine-readable form.
# Without a package, or with one older than the sources, there is nothing to check: the test
# is skipped (status 77) and says how to build one.
# usage: package_test.sh SOURCE_DIR PACKAGE_DIR
set -e
source=$1
packages=$2
fail() {
    echo "package: $*"
    exit 1
}
build_it="PACKAGE_BUILD_DIR=$packages scripts/package.sh (scripts/test.sh does)"
set -- "$packages"/nestegg_*.deb
deb=$1
if [ ! -f "$deb" ]; then
    echo "package: no package in $packages to check: build it with $build_it"
    exit 77
fi
[ $# -eq 1 ] || fail "more than one package in $packages: $*"
newer=$(find "$source/CMakeLists.txt" "$source/screenkit" "$source/fundbook" "$source/finplan" "$source/data" \
    "$source/man" "$source/packaging" "$source/scripts/package.sh" -newer "$deb" -print | head -n 1)
if [ -n "$newer" ]; then
    echo "package: $deb is older than $newer: build it again with $build_it"
    exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Every file, owned by root, the programs executable and nothing else; no file more.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $1, $2, $NF}' | LC_ALL=C sort -k3 >"$scratch/files"
cat >"$scratch/expected" <<'EOF'
-rwxr-xr-x root/root ./usr/bin/finplan
-rwxr-xr-x root/root ./usr/bin/fundbook
-rw-r--r-- root/root ./usr/share/doc/nestegg/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/nestegg/copyright
-rw-r--r-- root/root ./usr/share/man/man1/finplan.1.gz
-rw-r--r-- root/root ./usr/share/man/man1/fundbook.1.gz
-rw-r--r-- root/root ./usr/share/nestegg/FORTUNE.TXD
-rw-r--r-- root/root ./usr/share/nestegg/HOWTOUSE.TXD
-rw-r--r-- root/root ./usr/share/nestegg/samples/SAMPLE.BAL
-rw-r--r-- root/root ./usr/share/nestegg/samples/SAMPLE.FLD
EOF
diff "$scratch/expected" "$scratch/files" || fail "the file list differs (expected, then found)"

depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in *"libc6 (>="*"libstdc++6 (>="*) ;; *) fail "Depends is \"$depends\", not the libraries the programs use" ;; esac

root="$scratch/root"
dpkg -x "$deb" "$root"
# Neither the clone nor the build folder is named in any installed file, compressed or not.
found=$(sh "$source/tests/no_build_paths.sh" "$root" "$(cd "$source" && pwd -P)" "$(cd "$packages" && pwd -P)") ||
    fail "$found"

# The licence: MIT, as LICENSE gives it, under the name Debian gives it.
copyright="$root/usr/share/doc/nestegg/copyright"
grep -qx "License: Expat" "$copyright" || fail "the copyright file names no Expat (MIT) licence"
sed -n '/^Permission is hereby granted/,$p' "$source/LICENSE" >"$scratch/licence"
sed -n '/^License: Expat$/,/^$/p' "$copyright" | sed -n '/^ Permission/,$p' | sed -e 's/^ //' -e 's/^\.$//' \
    >"$scratch/packaged-licence"
diff "$scratch/licence" "$scratch/packaged-licence" ||
    fail "the copyright file's licence text differs from LICENSE (LICENSE, then the copyright file)"

for program in fundbook finplan; do
    binary="$root/usr/bin/$program"
    if readelf -S "$binary" | grep -q '\.debug_'; then fail "$program carries debugging information"; fi
    version=$("$binary" --version) || fail "$program --version failed"
    [ "$version" = "$program (NEST EGG FINANCIAL SUITE) $(dpkg-deb -f "$deb" Version)" ] ||
        fail "$program --version says \"$version\", the package is $(dpkg-deb -f "$deb" Version)"
done

cd "$scratch"
line=$("$root/usr/bin/fundbook" transactions "$root/usr/share/nestegg/samples/SAMPLE.FLD" \
    --fund "Global Growth Fund" --price 14.60 | tail -n 1)
[ "$line" = " PRICE =    \$14.60 :VALUE =   \$6,782.32 :GAIN\$ =   \$1,747.32  :GAIN% =  34.7%" ] ||
    fail "fundbook transactions on the packaged sample ends in \"$line\""
line=$("$root/usr/bin/finplan" networth "$root/usr/share/nestegg/samples/SAMPLE.BAL" | tail -n 1)
[ "$line" = "                     NET WORTH   =   \$261,466.00" ] ||
    fail "finplan networth on the packaged sample ends in \"$line\""

for program in fundbook finplan; do
    page="$root/usr/share/man/man1/$program.1.gz"
    messages=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [ -z "$messages" ] || fail "man -l $program.1.gz: $messages"
    LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null | grep -q "NEST EGG FINANCIAL SUITE" ||
        fail "man -l $program.1.gz renders without its NAME line"
done

# lintian's machine-readable copyright checks look at source packages only: a source
# package of the copyright file and the changelog stands in for one.
command -v lintian >/dev/null || fail "lintian is not installed (scripts/install-deps.sh installs it)"
version=$(dpkg-deb -f "$deb" Version)
debian="$scratch/source/nestegg-$version/debian"
mkdir -p "$debian/source"
cp "$copyright" "$debian/copyright"
cp "$source/packaging/changelog" "$debian/changelog"
echo "3.0 (native)" >"$debian/source/format"
printf '#!/usr/bin/make -f\n%%:\n\tdh $@\n' >"$debian/rules"
chmod +x "$debian/rules"
printf 'Source: nestegg\nMaintainer: %s\n\nPackage: nestegg\nArchitecture: any\nDescription: %s\n' \
    "$(dpkg-deb -f "$deb" Maintainer)" "$(dpkg-deb -f "$deb" Description)" >"$debian/control"
(cd "$scratch/source" && dpkg-source -b "nestegg-$version" >/dev/null 2>&1) || fail "dpkg-source cannot build the copyright's source package"
for judged in "$deb" "-C debian/copyright,debian/copyright/dep5 $scratch/source/nestegg_$version.dsc"; do
    status=0
    # shellcheck disable=SC2086 # the checks' option and the file are two words
    report=$(lintian --pedantic --fail-on error,warning $judged 2>&1) || status=$?
    printf '%s\n' "$report" | grep -v "running with root privileges" || true
    [ "$status" -eq 0 ] || fail "lintian reports errors or warnings (above)"
done
echo "package: $deb passed"
