#!/bin/sh
# A layer sees only the include roots of what it links, so an include must name its
# header from the top folder: a path that climbs out of the including file's folder
# would reach a header the build hides. Lists each such include; any is a failure.
found=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*\.\./' "$@" --include='*.h' --include='*.cpp')
if [ -n "$found" ]; then
  echo "includes that climb out of their folder:"
  echo "$found"
  exit 1
fi
