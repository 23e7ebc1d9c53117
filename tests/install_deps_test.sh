#!/bin/sh
# scripts/install-deps.sh against a stand-in dpkg-query that reports every package in one
# state, and a stand-in apt-get that records how it was called: only a package that is not
# installed is installed, and apt-get waits for the package lock.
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
exit $status
