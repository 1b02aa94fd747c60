#!/bin/sh
# The whole program under Wine on its own Xvfb display:
#  1. start to painted of brellow.exe showing a 24-bit picture of one flat
#     colour, against the minimal Win32 window program built the same way
#     (goals: within 1.05x at 100x100, 1.45x at 4096x4096), with three steps
#     between them, each adding one piece of the program's own work to the
#     minimal window: the layered colour key, then the class background
#     erased before the first paint, then a display block painted by
#     StretchDIBits in place of the brush. Each start is cut into three
#     phases from the X server's events: start to created, created to
#     mapped, mapped to painted. After one warm-up start of each, the
#     programs take turns round by round (a different one first each round),
#     and the ratios to the minimal window are taken within each round;
#  2. CPU over 10 seconds of drifting (goal: under 0.5% of a core), with the
#     Wine server's and the X server's share;
#  3. the executables' sizes.
# Usage: bench/whole_program.sh [ROUNDS [SIZE...]]   (default 20 rounds,
#        100x100 4096x4096). BEFORE=path/to/another/brellow.exe adds that
#        executable to the turns, the drift's included (DRIFT_ROUNDS each).
#        Needs the windows and bench presets built.
# How long: every start takes about 1.3 s at 100x100 and 1.6 s at 4096x4096
# with the pause after it, (ROUNDS + 1) starts of each of the five programs
# (six with BEFORE) per size, then 10 s of drift: about 3.5 min for 30 rounds
# at 100x100, 3 min for 20 at 4096x4096, 5 min for the default. It says so
# as it starts, and how long it took at the end.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/measuring.sh"
rounds=${1:-20}
[ $# -gt 0 ] && shift
sizes=${*:-100x100 4096x4096}
win=$root/build/windows
probe=$root/build/bench/bench/screen_probe
make=$root/build/bench/bench/make_bench_picture
brellow=$win/brellow.exe
minimal=$win/bench/minimal_window.exe
before=${BEFORE:-}
for f in "$probe" "$make" "$brellow" "$minimal" $before; do
    [ -e "$f" ] || { echo "missing $f: build the windows and bench presets first" >&2; exit 1; }
done

# The window's place; a flat colour that is not the transparent white; a
# screen that holds the biggest window whole; Wine's teardown after a program
# (its desktop process lingers a moment), so that no start overlaps the last.
left=200
top=200
colour=3366CC
drift_seconds=10
settle_seconds=1
work=$display_work

# About 1.3 s a start with the pause after it for a small picture, 1.6 s
# for a big one.
started=$(date +%s)
count=5
[ -n "$before" ] && count=6
estimate=12
for size in $sizes; do
    tenths=13
    [ $(( ${size%x*} * ${size#*x} )) -gt 1000000 ] && tenths=16
    estimate=$(( estimate + (rounds + 1) * count * tenths / 10 ))
done
echo "whole_program.sh: $rounds rounds of $sizes, then 10 s of drift: about $estimate s;"
echo "load average (1, 5, 15 min) at the start: $(load_average)"
echo
bench_wine
start_display 4400x4400x24

programs="minimal layered erased picture brellow"
[ -n "$before" ] && programs="$programs before"
label_of() {
    case $1 in
    minimal) echo "minimal Win32 window" ;;
    layered) echo "  + layered colour key" ;;
    erased) echo "  + background erased" ;;
    picture) echo "  + display block painted" ;;
    brellow) echo "brellow.exe" ;;
    before) echo "brellow.exe (BEFORE)" ;;
    esac
}
# Starts one program until painted and appends "painted created mapped" (ms).
run_program() {
    into=$2
    case $1 in
    minimal) set -- "$minimal" $width $height $colour ;;
    layered) set -- "$minimal" $width $height $colour layered ;;
    erased) set -- "$minimal" $width $height $colour layered erase ;;
    picture) set -- "$minimal" $width $height $colour layered erase picture ;;
    brellow) set -- "$brellow" "$picture" ;;
    before) set -- "$before" "$picture" ;;
    esac
    "$probe" start-up $left $top $width $height $colour -- wine "$@" >>"$into"
    sleep "$settle_seconds"
}
# AWK_EXPRESSION over one program's columns ($1 painted, $2 created, $3
# mapped), or over two programs' side by side ($1-$3, then $4-$6).
of() { awk "{ print $2 }" "$work/$1.ms"; }
of_pair() { paste -d ' ' "$work/$1.ms" "$work/$2.ms" | awk "{ print $3 }"; }
median() { spread | cut -d ' ' -f 1; }
ratio_line() {
    set -- $(of_pair "$1" "$2" '$1 / $4' | spread) "${3:-}"
    printf '%.3f (range %.3f - %.3f, %d rounds' "$1" "$2" "$3" "$4"
    [ -n "$5" ] && printf '; goal <= %s: %s' "$5" "$(awk -v m="$1" -v g="$5" 'BEGIN { print m <= g ? "met" : "MISSED" }')"
    echo ")"
}

for size in $sizes; do
    width=${size%x*}
    height=${size#*x}
    "$make" "$work/picture.bmp" "$width" "$height" 24 "$colour"
    picture=$(winepath -w "$work/picture.bmp")
    for p in $programs; do
        : >"$work/$p.ms"
        run_program "$p" "$work/warm-up.ms"
    done
    for round in $(seq "$rounds"); do
        turns=$(echo $programs | awk -v r="$round" '{ for (i = 0; i < NF; i++) printf "%s ", $((i + r - 1) % NF + 1) }')
        for p in $turns; do run_program "$p" "$work/$p.ms"; done
    done
    echo "Start to painted, ${size} 24-bit picture, $rounds rounds (ms; median [range], the rest medians):"
    printf '  %-26s %24s %8s %9s %9s %9s\n' "" "start to painted" "step" "created" "mapped" "painted"
    above=
    for p in $programs; do
        set -- $(of $p '$1' | spread)
        step=-
        [ -n "$above" ] && step=$(printf '%+.1f' "$(of_pair $p $above '$1 - $4' | median)")
        printf '  %-26s %7.1f [%6.1f - %6.1f] %8s %9.1f %9.1f %9.1f\n' "$(label_of $p)" "$1" "$2" "$3" "$step" \
            "$(of $p '$2' | median)" "$(of $p '$3 - $2' | median)" "$(of $p '$1 - $3' | median)"
        above=$p
    done
    echo "  (step: more than the row above in the same round; created: from the start;"
    echo "   mapped: from created to mapped; painted: from mapped to painted)"
    for p in $programs; do
        [ $p = minimal ] && continue
        goal=
        [ $p = brellow ] && [ $size = 100x100 ] && goal=1.05
        [ $p = brellow ] && [ $size = 4096x4096 ] && goal=1.45
        printf '  ratio %-34s %s\n' "$(label_of $p | sed 's/^ *//') / minimal:" "$(ratio_line $p minimal $goal)"
    done
    [ -n "$before" ] && printf '  ratio %-34s %s\n' "brellow.exe / BEFORE:" "$(ratio_line brellow before)"
    echo "  load average after these rounds: $(load_average)"
    echo
done

width=1024
height=768
"$make" "$work/picture.bmp" "$width" "$height" 24 "$colour"
# With BEFORE, the two executables drift in turns, DRIFT_ROUNDS times each.
drifters=brellow
[ -n "$before" ] && drifters="brellow before"
for round in $(seq "${DRIFT_ROUNDS:-1}"); do
    for p in $drifters; do
        exe=$brellow
        [ $p = before ] && exe=$before
        echo "$(label_of $p), drift round $round:"
        "$probe" drift $left $top $width $height $colour $drift_seconds $(wine_server_pid) "$xvfb_pid" \
            -- wine "$exe" "$(winepath -w "$work/picture.bmp")"
        sleep "$settle_seconds"
    done
done
echo "  (goal: under 0.5% of a core for the program; one drift step every 820 ms)"
echo
echo "Executable sizes (bytes):"
printf '  %-28s %8s\n' "brellow.exe" "$(stat -c %s "$brellow")" "minimal_window.exe" "$(stat -c %s "$minimal")"
echo
echo "took $(( $(date +%s) - started )) s; load average at the end: $(load_average)"
