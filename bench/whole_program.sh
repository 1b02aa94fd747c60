#!/bin/sh
# The whole program under Wine on its own Xvfb display:
#  1. start to painted of brellow.exe showing a 24-bit picture of one flat
#     colour, against the minimal Win32 window program built the same way, at
#     100x100 (goal: within 1.05x), 1024x768 and 4096x4096 (goal: within
#     1.45x); with three steps between them, each adding one piece of the
#     program's own work to the minimal window: the layered colour key, then
#     the class background erased before the first paint, then a display
#     block painted by StretchDIBits in place of the brush, so that the
#     program's extra time is broken down. Each
#     start is cut into three phases from the X server's events: start to
#     window created, created to mapped, mapped to painted. The programs take
#     turns, round by round (a different one first each round), after one
#     warm-up start of each; the ratio to the minimal window is taken within
#     each round;
#  2. CPU used over 10 seconds while drifting with one drift thread (goal:
#     under 0.5% of a core), with the Wine server's and X server's share;
#  3. the executables' sizes.
# Usage: bench/whole_program.sh [ROUNDS [SIZE...]]   (default 10 rounds;
#        sizes such as 100x100 1024x768 4096x4096, the default)
# BEFORE=path/to/another/brellow.exe adds that executable to the turns.
# Needs the windows and bench presets built.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-10}
[ $# -gt 0 ] && shift
sizes=${*:-100x100 1024x768 4096x4096}
win=$root/build/windows
probe=$root/build/bench/bench/screen_probe
make=$root/build/bench/bench/make_bench_picture
brellow=$win/brellow.exe
minimal=$win/bench/minimal_window.exe
before=${BEFORE:-}
for f in "$probe" "$make" "$brellow" "$minimal" $before; do
    [ -e "$f" ] || { echo "missing $f: build the windows and bench presets first" >&2; exit 1; }
done

# The program's window position; a flat colour that is not the transparent
# white; a screen that holds the biggest window whole.
left=200
top=200
colour=3366CC
drift_seconds=10
paint_timeout_ms=60000

work=$(mktemp -d)
xvfb_pid=
server_started=
cleanup() {
    [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$server_started" ] && wineserver -k 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Wine in a prefix of its own, never the user's or the tests'.
export WINEPREFIX="$win/bench_wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=d;mshtml=d"
sh "$root/cmake/make_wine_prefix.sh"

# Xvfb picks a free display and tells it on descriptor 3.
Xvfb -displayfd 3 -screen 0 4400x4400x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"

# A resident Wine server, so every start below pays the same; its output
# goes nowhere, so that it holds no pipe of ours open. One left over from an
# earlier run in this prefix goes first.
wineserver -k >/dev/null 2>&1 || true
wineserver -p >/dev/null 2>&1 </dev/null
server_started=yes

wine_server_pid() {
    dir=$(printf 'server-%x-%x' $(stat -c '%d %i' "$WINEPREFIX"))
    for p in $(pgrep -x 'wineserver(32|64)?'); do
        case $(readlink "/proc/$p/cwd" 2>/dev/null) in */"$dir") echo "$p"; return ;; esac
    done
}

# Ends a started program, then lets Wine finish tearing down after it (its
# desktop process lingers a moment) so that no start overlaps the last one.
settle_seconds=1
stop_app() {
    kill "$1" 2>/dev/null || true
    for _ in $(seq 200); do kill -0 "$1" 2>/dev/null || break; sleep 0.05; done
    kill -9 "$1" 2>/dev/null || true
    sleep "$settle_seconds"
}

# Starts one program and appends "painted created mapped" (ms) to a file;
# leaves app_pid set.
time_start() {
    into=$1
    shift
    out=$("$probe" paint-time $left $top $width $height $colour $paint_timeout_ms -- "$@")
    app_pid=${out##* }
    echo "${out% *}" >>"$into"
}

# The programs in turn: label, then its command line.
run_program() {
    case $1 in
    minimal) time_start "$2" wine "$minimal" $width $height $colour ;;
    layered) time_start "$2" wine "$minimal" $width $height $colour layered ;;
    erased) time_start "$2" wine "$minimal" $width $height $colour layered erase ;;
    picture) time_start "$2" wine "$minimal" $width $height $colour layered erase picture ;;
    brellow) time_start "$2" wine "$brellow" "$picture" ;;
    before) time_start "$2" wine "$before" "$picture" ;;
    esac
    stop_app "$app_pid"
}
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
programs="minimal layered erased picture brellow"
[ -n "$before" ] && programs="$programs before"

# Median and range of column COLUMN of a file.
spread() {
    awk -v c="$2" '{ print $c }' "$1" | sort -n | awk '
        { v[NR] = $1 }
        END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
              printf "%7.1f [%6.1f - %6.1f]", m, v[1], v[NR] }'
}
# The same for the phase between two columns (later minus earlier).
phase() {
    awk -v a="$2" -v b="$3" '{ print $b - $a }' "$1" | sort -n | awk '
        { v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%7.1f", m }'
}
# Median and range of the per-round ratio of two programs' painted times;
# sets ratio_median.
ratio_line() {
    paste -d ' ' "$1" "$2" | awk '{ print $1 / $4 }' | sort -n | awk -v goal="${3:-}" -v rounds="$rounds" '
        { v[NR] = $1 }
        END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
              printf "%.3f (range %.3f - %.3f, %d rounds", m, v[1], v[NR], rounds
              if (goal != "") printf "; goal <= %s: %s", goal, m <= goal + 0 ? "met" : "MISSED"
              printf ")\n" }'
}
# Median of the per-round difference of two programs' painted times.
step_of() {
    paste -d ' ' "$1" "$2" | awk '{ print $1 - $4 }' | sort -n | awk '
        { v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%+.1f", m }'
}
goal_of() {
    case $1 in
    100x100) echo 1.05 ;;
    4096x4096) echo 1.45 ;;
    *) echo "" ;;
    esac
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
        # A different program goes first each round.
        turns=$(echo $programs | awk -v r="$round" '{ for (i = 0; i < NF; i++) printf "%s ", $((i + r - 1) % NF + 1) }')
        for p in $turns; do run_program "$p" "$work/$p.ms"; done
    done
    echo "Start to painted, ${size} 24-bit picture, $rounds rounds (ms; median [range], the rest medians):"
    printf '  %-26s %24s %8s %9s %9s %9s\n' "" "start to painted" "step" "created" "mapped" "painted"
    above=
    for p in $programs; do
        step=-
        [ -n "$above" ] && step=$(step_of "$work/$p.ms" "$work/$above.ms")
        printf '  %-26s %s %8s %9s %9s %9s\n' "$(label_of $p)" "$(spread "$work/$p.ms" 1)" "$step" \
            "$(spread "$work/$p.ms" 2 | cut -c1-7)" "$(phase "$work/$p.ms" 2 3)" "$(phase "$work/$p.ms" 3 1)"
        above=$p
    done
    echo "  (step: more than the row above in the same round; created: from the start;"
    echo "   mapped: from created to mapped; painted: from mapped to painted)"
    for p in layered erased picture brellow $( [ -n "$before" ] && echo before ); do
        goal=
        [ "$p" = brellow ] && goal=$(goal_of "$size")
        printf '  ratio %-34s %s' "$(label_of $p | sed 's/^ *//') / minimal:" "$(ratio_line "$work/$p.ms" "$work/minimal.ms" "$goal")"
        echo
    done
    [ -n "$before" ] && printf '  ratio %-34s %s\n' "brellow.exe / BEFORE:" "$(ratio_line "$work/brellow.ms" "$work/before.ms")"
    echo
done

# CPU time of a process and all its threads, in nanoseconds.
cpu_ns() {
    total=0
    for t in /proc/"$1"/task/*/schedstat; do
        read -r ns _ <"$t" || continue
        total=$((total + ns))
    done
    echo "$total"
}
width=1024
height=768
"$make" "$work/picture.bmp" "$width" "$height" 24 "$colour"
picture=$(winepath -w "$work/picture.bmp")
time_start "$work/drift.ms" wine "$brellow" "$picture"
threads_idle=$(ls /proc/"$app_pid"/task | wc -l)
"$probe" start-drift $((left + 10)) $((top + 10)) >"$work/menu.txt"
# The drift has begun once the picture's right-most column has moved.
"$probe" wait-gone $((left + width - 1)) $((top + height / 2)) $colour 5000 ||
    { echo "the picture did not start drifting" >&2; exit 1; }
threads_drifting=$(ls /proc/"$app_pid"/task | wc -l)
server_pid=$(wine_server_pid)
a0=$(cpu_ns "$app_pid"); s0=$(cpu_ns "$server_pid"); x0=$(cpu_ns "$xvfb_pid")
sleep "$drift_seconds"
a1=$(cpu_ns "$app_pid"); s1=$(cpu_ns "$server_pid"); x1=$(cpu_ns "$xvfb_pid")
edge=$("$probe" left-edge $((top + height / 2)) $colour 0 $left || echo "?")
moved=$(awk -v d="$drift_seconds" 'BEGIN { printf "%d", d * 1000 / 820 }')
echo "CPU over ${drift_seconds} s of drifting with one drift thread, ${width}x${height} ($(cat "$work/menu.txt")):"
awk -v a=$((a1 - a0)) -v s=$((s1 - s0)) -v x=$((x1 - x0)) -v d="$drift_seconds" 'BEGIN {
    printf "  %-28s %8.2f ms  %6.3f%% of a core (goal < 0.5%%: %s)\n", "brellow.exe", a / 1e6, a / 1e7 / d, a / 1e7 / d < 0.5 ? "met" : "MISSED"
    printf "  %-28s %8.2f ms  %6.3f%% of a core\n", "wineserver", s / 1e6, s / 1e7 / d
    printf "  %-28s %8.2f ms  %6.3f%% of a core\n", "Xvfb", x / 1e6, x / 1e7 / d
}'
echo "  threads in brellow.exe's process: $threads_idle before the menu command, $threads_drifting after it"
echo "  left edge now at x = $edge, from $left: one step every 820 ms makes about $moved px in ${drift_seconds} s"
stop_app "$app_pid"
app_pid=
echo

echo "Executable sizes (bytes):"
printf '  %-28s %8s\n' "brellow.exe" "$(stat -c %s "$brellow")"
printf '  %-28s %8s\n' "minimal_window.exe" "$(stat -c %s "$minimal")"
