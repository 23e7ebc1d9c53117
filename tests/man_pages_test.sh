#!/bin/sh
# Renders each manual page given with man's warnings on; any message is a failure.
status=0
for page in "$@"; do
  if [ ! -f "$page" ]; then
    echo "$page: missing"
    status=1
    continue
  fi
  messages=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  if [ -n "$messages" ]; then
    echo "$page:"
    echo "$messages"
    status=1
  fi
  # The page must also have content: a NAME section that says what the program is.
  if ! LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null | grep -q "NEST EGG FINANCIAL SUITE"; then
    echo "$page: renders without its NAME line"
    status=1
  fi
done
exit $status
