#!/bin/sh
# run_fuzz.sh's verdict on what a fuzzer leaves behind: every kind of finding
# fails the run, an input that was only slow does not.
#   run_fuzz_test.sh <run_fuzz.sh> <work folder>
set -u
script=$1
work=$2
rm -rf "$work"
mkdir -p "$work"

# A stand-in fuzzer that writes one artifact of the given kind, as libFuzzer
# names them, then exits with the given status.
fake="$work/fake_fuzzer"
cat >"$fake" <<'FAKE'
#!/bin/sh
for arg; do
    case $arg in -artifact_prefix=*) prefix=${arg#-artifact_prefix=} ;; esac
done
if [ -n "$ARTIFACT" ]; then
    echo input >"$prefix$ARTIFACT-0123"
fi
exit "$STATUS"
FAKE
chmod +x "$fake"

failures=0
check() {  # artifact kind, fuzzer status, expected verdict (0 or 1)
    run="$work/run_$1_$2"
    ARTIFACT=$1 STATUS=$2 BRELLOW_BMPSUITE=/nonexistent sh "$script" "$fake" "$run" 1 \
        >"$run.log" 2>&1
    verdict=$?
    [ "$verdict" -ne 0 ] && verdict=1
    if [ "$verdict" -ne "$3" ]; then
        echo "FAIL: artifact '$1', fuzzer status $2: run_fuzz.sh gave $verdict, expected $3" >&2
        cat "$run.log" >&2
        failures=$((failures + 1))
    fi
}

check "" 0 0
check slow-unit 0 0
# A finding fails the run even where the fuzzer's own status did not say so.
check crash 0 1
check leak 0 1
check timeout 0 1
check oom 0 1
# The fuzzer's own failure stands.
check "" 1 1

# A slow input is kept and named.
if ! grep -q 'slow-unit-0123' "$work/run_slow-unit_0.log"; then
    echo "FAIL: the slow input is not named" >&2
    failures=$((failures + 1))
fi
[ "$failures" -eq 0 ]
