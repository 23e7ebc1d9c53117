#!/bin/sh
# Where scripts/run.sh starts a program, with a stand-in program that says where it runs
# and ends with status 3: the data folder from inside the clone (HOME's when XDG_DATA_HOME
# is unset or relative), a folder given, the current folder outside the clone; the status
# comes back, and a wrong call is refused before anything starts.
# usage: run_script_test.sh SOURCE_DIR
source=$(cd "$1" && pwd -P)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf '#!/bin/sh\npwd >"$WHERE"\nexit 3\n' >"$scratch/program"
chmod +x "$scratch/program"
mkdir "$scratch/home" "$scratch/given" "$scratch/outside"

status=0
# from | XDG_DATA_HOME | arguments | status | where the program ran ("" for nowhere)
while IFS='|' read -r from xdg arguments expected where; do
    rm -f "$scratch/where"
    case "$from" in clone) start=$source ;; *) start="$scratch/$from" ;; esac
    # shellcheck disable=SC2086 # the arguments are words
    (cd "$start" && HOME="$scratch/home" XDG_DATA_HOME="$xdg" RUN_BINARY="$scratch/program" WHERE="$scratch/where" \
        sh "$source/scripts/run.sh" $arguments) >/dev/null 2>"$scratch/err"
    got=$?
    ran=$(sed "s|^$scratch/||" "$scratch/where" 2>/dev/null)
    if [ "$got" != "$expected" ] || [ "$ran" != "$where" ]; then
        echo "from $from, XDG_DATA_HOME \"$xdg\", run.sh $arguments: status $got, ran in \"$ran\"; expected $expected, \"$where\""
        sed 's/^/    /' "$scratch/err"
        status=1
    fi
done <<CASES
clone||fundbook|3|home/.local/share/nestegg
clone|share|finplan|3|home/.local/share/nestegg
clone|$scratch/xdg|fundbook|3|xdg/nestegg
clone||fundbook $scratch/given|3|given
outside||finplan|3|outside
outside||finplan $scratch/missing|1|
outside||other|2|
clone||fundbook $scratch/given extra|2|
CASES

# The data folder was filled once, with the samples; the folder given got nothing.
samples=$(cd "$source/data/samples" && ls)
for folder in home/.local/share/nestegg xdg/nestegg; do
    [ "$(cd "$scratch/$folder" && ls)" = "$samples" ] || { echo "$folder holds $(ls "$scratch/$folder")"; status=1; }
done
[ -z "$(ls "$scratch/given")" ] || { echo "the folder given got $(ls "$scratch/given")"; status=1; }
exit $status
