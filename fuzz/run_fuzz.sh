#!/bin/sh
# Fuzzes the decoder: run_fuzz.sh FUZZER WORKDIR SECONDS [WORKERS]
# New inputs go to WORKDIR/corpus (seeded from fuzz/corpus and the BMP suite),
# crashers to WORKDIR/artifacts. Fails when an input crashed, leaked, timed
# out or ran out of memory; slow ones are named, not failures.
set -eu
fuzzer=$1
work=$2
seconds=$3
workers=${4:-1}
here=$(cd "$(dirname "$0")" && pwd)
suite=${BRELLOW_BMPSUITE:-$here/../tests/data/bmpsuite}

mkdir -p "$work/corpus" "$work/artifacts"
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
status=0
"$fuzzer" "$@" || status=$?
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
    exit 1
fi
exit "$status"
