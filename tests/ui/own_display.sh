#!/bin/bash
# Runs one UI test on an X server of its own (Xvfb, drawn by Mesa), so that UI tests run
# side by side without taking each other's keyboard focus or windows. The server ends
# with the test, however the test ends: the test replaces this script, and the server
# has its parent-death signal set. Without Xvfb the test runs on the display it was given.
set -u
command -v Xvfb >/dev/null 2>&1 || exec "$@"
numbers=$(mktemp)
deathsig=()
command -v setpriv >/dev/null 2>&1 && deathsig=(setpriv --pdeathsig KILL)
"${deathsig[@]}" Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$numbers" \
  >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 1 200); do
  [ -s "$numbers" ] && break
  kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
[ -s "$numbers" ] || { echo "Xvfb gave no display number within 10 s" >&2; kill "$xvfb"; exit 1; }
DISPLAY=":$(head -n 1 "$numbers")"
export DISPLAY
rm -f "$numbers"
exec "$@"
