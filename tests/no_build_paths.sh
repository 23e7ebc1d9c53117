#!/bin/sh
# Fails, naming the file, when an unpacked package's file (compressed or not) holds one of
# the texts given: the places it was built in (or pieces of them), which an installed file
# must not name.
# usage: no_build_paths.sh UNPACKED_ROOT TEXT...
root=$1
shift
patterns=$(mktemp)
trap 'rm -f "$patterns"' EXIT
printf '%s\n' "$@" >"$patterns"
for file in $(cd "$root" && find . -type f | LC_ALL=C sort); do
    found=$(case "$file" in *.gz) gzip -dc "$root/$file" ;; *) cat "$root/$file" ;; esac | grep -aoF -f "$patterns" | head -n 1)
    if [ -n "$found" ]; then
        echo "${file#./} names the build machine's $found"
        exit 1
    fi
done
