#!/bin/sh
# Peak memory of one picture load, read with GNU time's -v from the small
# load command (statically linked, so the process itself adds little).
# Goal for a W x H 24-bit picture: at most 7 bytes per pixel plus 1 MiB
# (staging and image, then image and display block, never all three).
# Usage: bench/peak_memory.sh [BUILD_DIR]   (default build/bench; takes
#        about a second, and the machine's load does not change its reading)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench}
load=$build/bench/load_picture
make=$build/bench/make_bench_picture
for tool in "$load" "$make" /usr/bin/time; do
    [ -x "$tool" ] || { echo "missing $tool (cmake --preset bench && cmake --build --preset bench)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

peak_kib() {
    /usr/bin/time -v "$load" "$1" 2>"$work/time.txt" >/dev/null
    sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt"
}

"$make" "$work/one.bmp" 1 1 24
base=$(peak_kib "$work/one.bmp")
echo "peak_memory.sh: one load of each picture, about a second"
echo "Process alone (1x1 picture): $base KiB"
echo
printf '%-12s %12s %14s %14s %8s %s\n' picture "peak KiB" "goal KiB" "peak-alone" "B/px" verdict
status=0
for size in 1024x768 2048x2048 4096x4096; do
    w=${size%x*}
    h=${size#*x}
    "$make" "$work/p.bmp" "$w" "$h" 24
    peak=$(peak_kib "$work/p.bmp")
    goal=$(( (7 * w * h + 1048576) / 1024 ))
    net=$((peak - base))
    perpx=$(awk -v n="$net" -v p=$((w * h)) 'BEGIN { printf "%.2f", n * 1024 / p }')
    verdict=met
    if [ "$peak" -gt "$goal" ]; then verdict=MISSED; status=1; fi
    printf '%-12s %12s %14s %14s %8s %s\n' "$size" "$peak" "$goal" "$net" "$perpx" "$verdict"
done
exit $status
