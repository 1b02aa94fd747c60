#!/bin/sh
# run_fuzz.sh's verdict on what a fuzzer leaves behind: every kind of finding
# fails the run, an input that was only slow does not, and the last line
# says which, with the runs counted from the fuzzer's final stats.
#   run_fuzz_test.sh <run_fuzz.sh> <work folder>
set -u
case $1 in /*) script=$1 ;; *) script=$PWD/$1 ;; esac
case $2 in /*) work=$2 ;; *) work=$PWD/$2 ;; esac
rm -rf "$work"
mkdir -p "$work"

# A stand-in fuzzer that writes one artifact of the given kind, as libFuzzer
# names them, prints its final stats (RUNS executions; with -jobs, one log
# per worker in the current folder, as libFuzzer's workers write them, each
# repeated in the master's output as libFuzzer's master does), then exits
# with the given status.
fake="$work/fake_fuzzer"
cat >"$fake" <<'FAKE'
#!/bin/sh
jobs=0
for arg; do
    case $arg in
    -artifact_prefix=*) prefix=${arg#-artifact_prefix=} ;;
    -jobs=*) jobs=${arg#-jobs=} ;;
    esac
done
if [ -n "$ARTIFACT" ]; then
    echo input >"$prefix$ARTIFACT-0123"
fi
if [ "$jobs" -gt 0 ]; then
    for j in $(seq 0 $((jobs - 1))); do
        echo "stat::number_of_executed_units: $RUNS" >"fuzz-$j.log"
        echo "================== Job $j exited with exit code 0 ============" >&2
        cat "fuzz-$j.log" >&2
    done
else
    echo "stat::number_of_executed_units: $RUNS" >&2
fi
exit "$STATUS"
FAKE
chmod +x "$fake"

failures=0
fail() {
    echo "FAIL: $1" >&2
    failures=$((failures + 1))
}

# artifact kind, fuzzer status, workers, expected status (0 or 1), the
# verdict line expected (an extended regular expression)
check() {
    run="$work/run_$1_$2_$3"
    ARTIFACT=$1 STATUS=$2 RUNS=1234 BRELLOW_BMPSUITE=/nonexistent sh "$script" "$fake" "$run" 1 "$3" \
        >"$run.out" 2>"$run.err"
    verdict=$?
    [ "$verdict" -ne 0 ] && verdict=1
    if [ "$verdict" -ne "$4" ]; then
        fail "artifact '$1', fuzzer status $2, $3 worker(s): run_fuzz.sh gave $verdict, expected $4"
        cat "$run.out" "$run.err" >&2
    fi
    last=$(tail -n 1 "$run.out")
    if ! echo "$last" | grep -Eqx "$5"; then
        fail "artifact '$1', fuzzer status $2, $3 worker(s): last line '$last', expected /$5/"
    fi
}

passed='fuzz: PASSED: [0-9]+ s, 1234 runs, no crash'
found='fuzz: FAILED: 1 crashing input\(s\) in .*/artifacts, [0-9]+ s, 1234 runs'
check "" 0 1 0 "$passed"
check slow-unit 0 1 0 "$passed"
# A finding fails the run even where the fuzzer's own status did not say so.
check crash 0 1 1 "$found"
check leak 0 1 1 "$found"
check timeout 0 1 1 "$found"
check oom 0 1 1 "$found"
# The fuzzer's own failure stands.
check "" 1 1 1 'fuzz: FAILED: the fuzzer exited with status 1, [0-9]+ s, 1234 runs'
# Workers' runs are added up from their logs.
check "" 0 3 0 'fuzz: PASSED: [0-9]+ s, 3702 runs, no crash'
check crash 0 3 1 'fuzz: FAILED: 1 crashing input\(s\) in .*/artifacts, [0-9]+ s, 3702 runs'

# A slow input is kept and named.
if ! grep -q 'slow-unit-0123' "$work/run_slow-unit_0_1.err"; then
    fail "the slow input is not named"
fi

# Paths relative to the current folder, as in the read-me's short run.
(cd "$work" && ARTIFACT= STATUS=0 RUNS=5 BRELLOW_BMPSUITE=/nonexistent sh "$script" fake_fuzzer relative 1 \
    >relative.out 2>&1)
if ! tail -n 1 "$work/relative.out" | grep -Eqx 'fuzz: PASSED: [0-9]+ s, 5 runs, no crash'; then
    fail "relative paths: $(tail -n 1 "$work/relative.out")"
fi
[ "$failures" -eq 0 ]
