#!/bin/sh
# Builds one program (only what it needs) and starts it: scripts/run.sh fundbook|finplan [DIR]
# It starts in DIR when given. Without DIR it starts in the current folder, unless that is in
# this clone: then in a new scratch folder holding copies of the samples, so that the tree
# stays untouched and the first Load lists SAMPLE.
set -e
usage="usage: scripts/run.sh fundbook|finplan [DIR]"
case "$1" in
    --help | -h)
        echo "$usage"
        exit 0
        ;;
    fundbook | finplan) program=$1 ;;
    *)
        echo "$usage" >&2
        exit 2
        ;;
esac
if [ $# -gt 2 ]; then
    echo "$usage" >&2
    exit 2
fi
folder=$2
if [ -n "$folder" ] && [ ! -d "$folder" ]; then
    echo "run.sh: $folder: no such folder" >&2
    exit 1
fi

root="$(cd "$(dirname "$0")/.." && pwd)"
build=${BUILD_DIR:-build}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
BUILD_DIR=$build "$root/scripts/build.sh" "$program"

scratch=""
if [ -z "$folder" ]; then
    case "$(pwd -P)/" in
        "$(cd "$root" && pwd -P)/"*)
            folder=$(mktemp -d "${TMPDIR:-/tmp}/nestegg.XXXXXX")
            cp "$root/data/samples/"* "$folder/"
            scratch=", a scratch folder with copies of the samples"
            ;;
        *) folder=. ;;
    esac
fi
cd "$folder"
echo "Starting $program in $(pwd)${scratch}"
exec "$build/$program/$program"
