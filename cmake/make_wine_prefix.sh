#!/bin/sh
# Makes (or refreshes) the Wine prefix named by WINEPREFIX and waits until
# Wine has finished writing it.
set -e
: "${WINEPREFIX:?WINEPREFIX must name the prefix}"
mkdir -p "$WINEPREFIX"
wineboot --init >/dev/null 2>&1 || wine wineboot --init >/dev/null 2>&1
wineserver -w
test -f "$WINEPREFIX/system.reg"
