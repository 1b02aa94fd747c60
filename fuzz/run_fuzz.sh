#!/bin/sh
# Fuzzes the decoder: run_fuzz.sh FUZZER WORKDIR SECONDS [WORKERS]
# New inputs go to WORKDIR/corpus (seeded from fuzz/corpus and the BMP suite),
# crashers to WORKDIR/artifacts. Fails when an input crashed, leaked, timed
# out or ran out of memory; slow ones are named, not failures. The last line
# is the verdict:
#   fuzz: PASSED: 60 s, 612345 runs, no crash
#   fuzz: FAILED: <what>, 60 s, 612345 runs
set -eu
# Both paths absolute, since the fuzzer runs from inside WORKDIR.
case $1 in /*) fuzzer=$1 ;; *) fuzzer=$PWD/$1 ;; esac
case $2 in /*) work=$2 ;; *) work=$PWD/$2 ;; esac
seconds=$3
workers=${4:-1}
here=$(cd "$(dirname "$0")" && pwd)
suite=${BRELLOW_BMPSUITE:-$here/../tests/data/bmpsuite}

mkdir -p "$work/corpus" "$work/artifacts"
# The logs are this run's alone: libFuzzer's workers write fuzz-N.log, the
# single process its output to fuzz.log.
rm -f "$work"/fuzz-*.log "$work/fuzz.log"
started=$(date +%s)
# Every input is written to a temporary file: memory-backed where there is
# such a folder.
if [ -d /dev/shm ]; then
    TMPDIR=/dev/shm
    export TMPDIR
fi
cd "$work"
set -- -dict="$here/bmp.dict" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
    -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
    "$work/corpus" "$here/corpus"
for d in g q b; do
    if [ -d "$suite/$d" ]; then
        set -- "$@" "$suite/$d"
    fi
done
if [ "$workers" -gt 1 ]; then
    set -- -jobs="$workers" -workers="$workers" "$@"
fi
# The output is shown as it comes and kept for the count of runs; the
# fuzzer's status survives the pipe through a file.
{ status=0; "$fuzzer" "$@" 2>&1 || status=$?; echo "$status" >"$work/status"; } | tee "$work/fuzz.log"
status=$(cat "$work/status")
took=$(( $(date +%s) - started ))
# With workers, each one's log holds its stats, and the master repeats each
# log in its own output as the worker ends: count the workers' logs alone.
logs=$work/fuzz.log
if [ "$workers" -gt 1 ]; then
    logs=$(find "$work" -maxdepth 1 -name 'fuzz-*.log')
fi
runs=$(cat $logs /dev/null | sed -n 's/^stat::number_of_executed_units: *//p' |
    awk '{ n += $1 } END { print n + 0 }')
# A slow unit is one that took long at a moment the machine may have
# stalled: it is kept and named, but only a crash, a leak, a timeout or
# running out of memory fails the run.
slow=$(find "$work/artifacts" -maxdepth 1 -type f -name 'slow-unit-*')
found=$(find "$work/artifacts" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' \
    -o -name 'timeout-*' -o -name 'oom-*' \))
if [ -n "$slow" ]; then
    echo "slow inputs, kept in $work/artifacts (replay one to time it):" >&2
    echo "$slow" >&2
fi
if [ -n "$found" ]; then
    echo "crashers in $work/artifacts:" >&2
    echo "$found" >&2
    echo "fuzz: FAILED: $(echo "$found" | wc -l) crashing input(s) in $work/artifacts, $took s, $runs runs"
    exit 1
fi
if [ "$status" -ne 0 ]; then
    echo "fuzz: FAILED: the fuzzer exited with status $status, $took s, $runs runs"
    exit "$status"
fi
echo "fuzz: PASSED: $took s, $runs runs, no crash"
