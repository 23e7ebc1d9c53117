#!/bin/sh
# Builds the suite and starts one program: scripts/run.sh fundbook | finplan
set -e
program=${1:-fundbook}
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh"
exec "$root/${BUILD_DIR:-build}/$program/$program"
