#!/bin/sh
# scripts/install-deps.sh against a stand-in dpkg-query that reports every package in one
# state, and a stand-in apt-get that records how it was called: only a package that is not
# installed is installed, and apt-get waits for the package lock. On a machine without any,
# scripts/package.sh installs the build's list alone and scripts/test.sh both lists (a
# stand-in cmake stops each before it builds).
# usage: install_deps_test.sh SOURCE_DIR
source=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/bin"
cat >"$scratch/bin/dpkg-query" <<'STANDIN'
#!/bin/sh
[ -n "$STATE" ] || exit 1
printf '%s' "$STATE"
STANDIN
cat >"$scratch/bin/apt-get" <<'STANDIN'
#!/bin/sh
echo "$*" >>"$CALLS"
STANDIN
printf '#!/bin/sh\nexec "$@"\n' >"$scratch/bin/sudo"
printf '#!/bin/sh\nexit 1\n' >"$scratch/bin/cmake"
chmod +x "$scratch/bin/"*

status=0
# state | installs
while IFS='|' read -r state installs; do
    rm -f "$scratch/calls"
    STATE=$state CALLS="$scratch/calls" PATH="$scratch/bin:$PATH" sh "$source/scripts/install-deps.sh" >/dev/null
    if [ "$installs" = no ]; then
        if [ -e "$scratch/calls" ]; then
            echo "\"$state\": apt-get called: $(cat "$scratch/calls")"
            status=1
        fi
    elif ! grep -q -- "-o DPkg::Lock::Timeout=600 install -y -qq .*cmake" "$scratch/calls" 2>/dev/null; then
        echo "\"$state\": no install waiting for the lock: $(cat "$scratch/calls" 2>/dev/null)"
        status=1
    fi
done <<'CASES'
install ok installed|no
install ok triggers-pending|no
install ok triggers-awaited|no
hold ok installed|no
|yes
install ok half-configured|yes
install ok unpacked|yes
deinstall ok config-files|yes
CASES

# The packages a script asks apt-get for when nothing is installed, a package a line.
installed_by() {
    rm -f "$scratch/calls"
    CALLS="$scratch/calls" PATH="$scratch/bin:$PATH" sh "$@" >/dev/null 2>&1
    sed -n 's/.* install -y -qq //p' "$scratch/calls" 2>/dev/null | tr ' ' '\n' | sed '/^$/d' | LC_ALL=C sort
}
build=$(sh "$source/scripts/install-deps.sh" --list build | LC_ALL=C sort)
tests=$(sh "$source/scripts/install-deps.sh" --list test | LC_ALL=C sort)
both=$(printf '%s\n%s\n' "$build" "$tests" | LC_ALL=C sort)
twice=$(printf '%s\n' "$both" | uniq -d)
if [ -n "$twice" ]; then
    echo "in both lists: $twice"
    status=1
fi
for package in cmake g++ libncurses-dev dpkg-dev; do
    printf '%s\n' "$build" | grep -qx -- "$package" || { echo "the build's list lacks $package"; status=1; }
done
found=$(installed_by "$source/scripts/package.sh")
if [ "$found" != "$build" ]; then
    echo "scripts/package.sh installs $(echo $found), not the build's list $(echo $build)"
    status=1
fi
found=$(installed_by "$source/scripts/test.sh")
if [ "$found" != "$both" ]; then
    echo "scripts/test.sh installs $(echo $found), not both lists $(echo $both)"
    status=1
fi
exit $status
