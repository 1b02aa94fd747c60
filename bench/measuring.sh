# Sourced by the measuring scripts (root: the source tree):
#   bench_wine            Wine in the benchmarks' own prefix, made if missing,
#                         never the user's or the tests'
#   start_display SCREEN  an Xvfb display of its own (SCREEN: 4400x4400x24)
#                         with a resident Wine server, both ended on exit;
#                         sets xvfb_pid
#   wine_server_pid       the pid of that Wine server
#   spread                values on stdin, one a line, to "median low high count"
#   load_average          the machine's load average over 1, 5 and 15 minutes
#                         (other work on the machine slows every program alike
#                         only on average: say how loaded it was)
# bench/wine_load_rounds.sh shows how a program of the Windows build runs
# under Wine with them.

bench_wine() {
    export WINEPREFIX="$root/build/windows/bench_wineprefix"
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree=d;mshtml=d"
    sh "$root/cmake/make_wine_prefix.sh"
}

display_work=$(mktemp -d)
xvfb_pid=
server_started=
end_display() {
    [ -n "$server_started" ] && wineserver -k 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$display_work"
}
trap end_display EXIT

start_display() {
    # Xvfb picks a free display and tells it on descriptor 3.
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset 3>"$display_work/display" 2>/dev/null &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$display_work/display" ] && break; sleep 0.1; done
    [ -s "$display_work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(cat "$display_work/display")"
    # A resident Wine server, so that every start pays the same; its output
    # goes nowhere, so that it holds no pipe of ours open. One left over from
    # an earlier run in this prefix goes first.
    wineserver -k >/dev/null 2>&1 || true
    wineserver -p >/dev/null 2>&1 </dev/null
    server_started=yes
}

wine_server_pid() {
    dir=$(printf 'server-%x-%x' $(stat -c '%d %i' "$WINEPREFIX"))
    for p in $(pgrep -x 'wineserver(32|64)?'); do
        case $(readlink "/proc/$p/cwd" 2>/dev/null) in */"$dir") echo "$p"; return ;; esac
    done
}

load_average() {
    cut -d ' ' -f 1-3 /proc/loadavg
}

spread() {
    sort -g | awk '{ v[NR] = $1 }
        END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
              printf "%.3f %.3f %.3f %d\n", m, v[1], v[NR], NR }'
}
