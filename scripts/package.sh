#!/bin/sh
# Builds the Debian package nestegg_VERSION_ARCH.deb from a Release build of the two programs
# in build-release/ (or the folder given as PACKAGE_BUILD_DIR), and names it on its last line:
#   scripts/package.sh && sudo apt install ./build-release/nestegg_*.deb
# The package's texts (control fields, copyright, changelog) are in packaging/.
set -e
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
build=${PACKAGE_BUILD_DIR:-build-release}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
"$root/scripts/install-deps.sh" build

# The same sources give the same package, byte for byte, wherever they were cloned: every
# date in it is the last commit's (or, when the tree is no clone of its own, the changelog's
# latest entry's).
if [ -z "$SOURCE_DATE_EPOCH" ]; then
    if [ "$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)" = "$(cd "$root" && pwd -P)" ]; then
        SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct)
    else
        SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l packaging/changelog -S Timestamp)
    fi
fi
export SOURCE_DATE_EPOCH

# Built as Debian builds its own packages: its optimisation level (-O2; at CMake's -O3 GCC 12
# warns falsely inside std::string), its hardening flags, and the source folder mapped away
# from the debugging information (and the build folder too, wherever it is, since the
# build-id the programs keep is worked out before the install strips that information).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG -DCMAKE_INSTALL_PREFIX=/usr \
    -DNESTEGG_TESTS=OFF -DNESTEGG_BENCH=OFF -DNESTEGG_FUZZ=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS) -ffile-prefix-map=$build=build" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" -j "$(nproc)" --target fundbook finplan >/dev/null

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
logged=$(sed -n '1s/^nestegg (\([^)]*\)).*/\1/p' packaging/changelog)
if [ "$version" != "$logged" ]; then
    echo "package.sh: the project is version $version but packaging/changelog's latest entry is ${logged:-missing}" >&2
    exit 1
fi
arch=$(dpkg --print-architecture)
work="$build/package"
tree="$work/tree"
rm -rf "$work"
DESTDIR="$tree" cmake --install "$build" >/dev/null

# Debian's layout: manual pages and the changelog compressed, a copyright file, files
# owned by root (dpkg-deb below) and readable by all.
gzip -9n "$tree/usr/share/man/man1/"*.1
doc="$tree/usr/share/doc/nestegg"
mkdir -p "$doc"
cp packaging/copyright "$doc/copyright"
gzip -9n <packaging/changelog >"$doc/changelog.gz"
chmod -R u=rwX,go=rX "$tree"
find "$tree" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

# The dependencies are those of the libraries the programs are linked with.
mkdir -p "$work/debian" "$tree/DEBIAN"
printf 'Source: nestegg\n\nPackage: nestegg\nArchitecture: any\n' >"$work/debian/control"
depends=$(cd "$work" && dpkg-shlibdeps -O tree/usr/bin/fundbook tree/usr/bin/finplan | sed -n 's/^shlibs:Depends=//p')
# As dpkg-gencontrol counts it, so that no file system's block size shows: a kilobyte for
# every started kilobyte of a file, one for everything else.
size=$(find "$tree" \( -path "$tree/DEBIAN" -prune \) -o \( -type f -printf '%s\n' \) -o -printf '0\n' |
    awk '{ total += $1 > 0 ? int(($1 + 1023) / 1024) : 1 } END { print total }')
sed -e "s|@VERSION@|$version|" -e "s|@ARCH@|$arch|" -e "s|@INSTALLED_SIZE@|$size|" -e "s|@DEPENDS@|$depends|" \
    packaging/control >"$tree/DEBIAN/control"
(cd "$tree" && find usr -type f | LC_ALL=C sort | xargs md5sum) >"$tree/DEBIAN/md5sums"
chmod 644 "$tree/DEBIAN/control" "$tree/DEBIAN/md5sums"
touch -d "@$SOURCE_DATE_EPOCH" "$tree/DEBIAN" "$tree/DEBIAN/control" "$tree/DEBIAN/md5sums"

deb="$build/nestegg_${version}_${arch}.deb"
dpkg-deb --root-owner-group --build "$tree" "$deb" >/dev/null
echo "$deb"
