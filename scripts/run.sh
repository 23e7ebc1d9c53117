#!/bin/sh
# Builds one program (only what it needs) and starts it: scripts/run.sh fundbook|finplan [DIR]
# It starts in DIR when given. Without DIR it starts in the current folder, unless that is in
# this clone: then in the data folder ${XDG_DATA_HOME:-$HOME/.local/share}/nestegg, which the
# first run creates with copies of the samples (so that the first Load lists SAMPLE) and later
# runs leave as the user left it, so that the tree stays untouched and the work stays put.
# The folder is named on standard error before the screen opens and again after the program.
# RUN_BINARY names a program already built, started as it is, without a build.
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
binary=$RUN_BINARY
if [ -z "$binary" ]; then
    build=${BUILD_DIR:-build}
    case "$build" in /*) ;; *) build="$root/$build" ;; esac
    BUILD_DIR=$build "$root/scripts/build.sh" "$program"
    binary="$build/$program/$program"
fi

created=""
if [ -z "$folder" ]; then
    case "$(pwd -P)/" in
        "$(cd "$root" && pwd -P)/"*)
            # A relative or empty XDG_DATA_HOME counts as unset, as the XDG rules say.
            case "$XDG_DATA_HOME" in
                /*) data=$XDG_DATA_HOME ;;
                *) data="${HOME:?run.sh: HOME is not set}/.local/share" ;;
            esac
            folder="$data/nestegg"
            mkdir -p "$data"
            # Only the run that creates the folder fills it: a sample the user changed or
            # removed stays so.
            if mkdir "$folder" 2>/dev/null; then
                cp "$root/data/samples/"* "$folder/"
                created=" (new, with copies of the samples)"
            fi
            ;;
        *) folder=. ;;
    esac
fi
cd "$folder"
folder=$(pwd)
echo "Starting $program in $folder$created" >&2
# The program handles the terminal's signals itself and ends; this shell waits for it
# rather than leaving it behind, and then names the folder again.
trap ':' INT QUIT HUP TERM
status=0
"$binary" || status=$?
echo "$program ended; its data folder is $folder" >&2
exit $status
