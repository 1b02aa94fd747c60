#!/bin/sh
# The whole program under Wine on its own Xvfb display:
#  1. start-to-painted time of brellow.exe showing a 24-bit picture, against
#     the minimal Win32 window program built the same way (goal: within 1.15x),
#     over alternating rounds after one warm-up start of each;
#  2. CPU used over 10 seconds while drifting with one drift thread (goal:
#     under 0.5% of a core), with the Wine server's and X server's share;
#  3. the executables' sizes.
# Usage: bench/whole_program.sh [ROUNDS]   (default 10)
# Needs the windows and bench presets built.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-10}
win=$root/build/windows
probe=$root/build/bench/bench/screen_probe
make=$root/build/bench/bench/make_bench_picture
brellow=$win/brellow.exe
minimal=$win/bench/minimal_window.exe
for f in "$probe" "$make" "$brellow" "$minimal"; do
    [ -e "$f" ] || { echo "missing $f: build the windows and bench presets first" >&2; exit 1; }
done

# The program's window position; a flat colour that is not the transparent white.
left=200
top=200
width=1024
height=768
colour=3366CC
drift_seconds=10
paint_timeout_ms=60000

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null || true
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
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"

# A resident Wine server, so every start below pays the same.
wineserver -p

"$make" "$work/picture.bmp" "$width" "$height" 24 "$colour"
picture=$(winepath -w "$work/picture.bmp")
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

# Prints the milliseconds to painted; leaves app_pid set.
time_start() {
    out=$("$probe" paint-time $left $top $width $height $colour $paint_timeout_ms -- "$@")
    app_pid=${out#* }
    echo "${out% *}"
}

time_start wine "$minimal" $width $height $colour >/dev/null; stop_app "$app_pid"
time_start wine "$brellow" "$picture" >/dev/null; stop_app "$app_pid"
: >"$work/minimal.ms"
: >"$work/brellow.ms"
for _ in $(seq "$rounds"); do
    time_start wine "$minimal" $width $height $colour >>"$work/minimal.ms"; stop_app "$app_pid"
    time_start wine "$brellow" "$picture" >>"$work/brellow.ms"; stop_app "$app_pid"
done
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
m_min=$(median "$work/minimal.ms")
m_bre=$(median "$work/brellow.ms")
echo "Start to painted, ${width}x${height} 24-bit picture, median of $rounds rounds (ms):"
printf '  %-28s %8s   all: %s\n' "minimal Win32 window" "$m_min" "$(tr '\n' ' ' <"$work/minimal.ms")"
printf '  %-28s %8s   all: %s\n' "brellow.exe" "$m_bre" "$(tr '\n' ' ' <"$work/brellow.ms")"
awk -v a="$m_bre" -v b="$m_min" 'BEGIN { r = a / b; printf "  ratio brellow / minimal: %.3f (goal <= 1.15: %s)\n", r, r <= 1.15 ? "met" : "MISSED" }'
echo

# CPU time of a process and all its threads, in nanoseconds.
cpu_ns() {
    total=0
    for t in /proc/"$1"/task/*/schedstat; do
        read -r ns _ <"$t" || continue
        total=$((total + ns))
    done
    echo "$total"
}
time_start wine "$brellow" "$picture" >/dev/null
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
echo "CPU over ${drift_seconds} s of drifting with one drift thread ($(cat "$work/menu.txt")):"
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
wineserver -k || true
