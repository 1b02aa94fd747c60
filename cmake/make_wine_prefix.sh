#!/bin/sh
# Makes the Wine prefix named by WINEPREFIX, once, and waits until Wine has
# finished writing it. An existing prefix is left alone: waiting on its Wine
# server would wait for every program still running in it.
set -e
: "${WINEPREFIX:?WINEPREFIX must name the prefix}"
if [ -f "$WINEPREFIX/system.reg" ]; then
    exit 0
fi
mkdir -p "$WINEPREFIX"
wineboot --init >/dev/null 2>&1 || wine wineboot --init >/dev/null 2>&1
wineserver -w
test -f "$WINEPREFIX/system.reg"
