#!/bin/sh
# Builds the Debian package with scripts/package.sh in BUILD_DIR, checks what it holds,
# unpacks it into a scratch folder and runs both programs, a command of each and a manual
# page from there; lintian judges it where lintian is installed.
# usage: package_test.sh SOURCE_DIR BUILD_DIR
set -e
source=$1
build=$2
fail() {
    echo "package: $*"
    exit 1
}
deb=$(PACKAGE_BUILD_DIR="$build" "$source/scripts/package.sh" | tail -n 1)
[ -f "$deb" ] || fail "scripts/package.sh made no package (last line: $deb)"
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

if command -v lintian >/dev/null; then
    status=0
    report=$(lintian --fail-on error "$deb" 2>&1) || status=$?
    printf '%s\n' "$report" | grep -v "running with root privileges" || true
    [ "$status" -eq 0 ] || fail "lintian reports errors (above)"
else
    echo "lintian is not installed: the package was not judged by it"
fi
echo "package: $deb passed"
