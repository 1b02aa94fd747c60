#!/bin/sh
# Gives each desktop test slot a Wine prefix of its own, copied from one made
# once for the build: copying takes a moment where making one takes many.
#   prepare_slots.sh <slots folder> <slot count> <make_wine_prefix.sh>
# A slot is locked while its prefix is copied, as a test locks it; a slot
# that has its prefix is left alone.
set -eu
slots=$1
count=$2
make_prefix=$3
# As the tests start Wine (WineEnvironment in the desktop driver); no
# display, so nothing shows on the user's while the prefix is made.
export WINEDEBUG=-all WINEDLLOVERRIDES='mscoree=d;mshtml=d' LC_ALL=C.UTF-8
unset DISPLAY

template=$slots/template_wineprefix
mkdir -p "$slots"
WINEPREFIX=$template flock "$slots/template.lock" sh "$make_prefix"

copy_into_slot() {  # slot folder
    mkdir -p "$1"
    (
        flock -w 150 9
        if [ ! -f "$1/wineprefix/system.reg" ]; then
            rm -rf "$1/wineprefix" "$1/wineprefix.part"
            # Wine changes only the registry files of a prefix, and those by
            # writing a new file: the rest is linked, not copied, so fifteen
            # slots take the room of one.
            cp -al "$template" "$1/wineprefix.part"
            for reg in "$template"/*.reg; do
                cp --remove-destination "$reg" "$1/wineprefix.part/"
            done
            mv "$1/wineprefix.part" "$1/wineprefix"
        fi
    ) 9>"$1/lock"
}

pids=
n=0
while [ "$n" -lt "$count" ]; do
    copy_into_slot "$slots/$n" &
    pids="$pids $!"
    n=$((n + 1))
done
failed=0
for pid in $pids; do
    wait "$pid" || failed=1
done
exit "$failed"
