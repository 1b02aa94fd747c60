#!/bin/sh
# The load race of the i686 build under Wine, in the benchmarks' own prefix,
# with the machine's load average before and after it (the Windows program
# cannot read it).
# Usage: bench/wine_load_rounds.sh [ROUNDS [PICTURE]]   (as load_rounds.exe;
#        15 rounds take about 45 s). Needs the windows preset built.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/measuring.sh"
rounds=$root/build/windows/bench/load_rounds.exe
[ -e "$rounds" ] || { echo "missing $rounds: build the windows preset first" >&2; exit 1; }
bench_wine
started=$(date +%s)
echo "load average (1, 5, 15 min) at the start: $(load_average)"
wine "$rounds" "$@"
echo "took $(( $(date +%s) - started )) s; load average at the end: $(load_average)"
