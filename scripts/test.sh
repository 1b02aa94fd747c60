#!/usr/bin/env bash
# Installs what is missing, builds the Windows and host presets and runs all
# their tests (and the fuzz smoke, where the fuzz preset exists):
#   bash scripts/test.sh
# Ends with "N passed, N failed" and exits non-zero if anything failed.
set -uo pipefail

root_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root_dir"

passed=0
failed=0
log="$(mktemp)"
trap 'rm -f "$log"' EXIT

# Tests run in parallel up to the cores there are; the desktop tests take
# turns through their resource lock.
jobs="$(nproc 2>/dev/null || echo 2)"

step() {
    echo "== $*"
}

# A step that is not a test run: counts as one failure if it fails.
run_or_count() {
    if ! "$@"; then
        echo "test: FAILED: $*" >&2
        failed=$((failed + 1))
        return 1
    fi
}

# Runs ctest and adds its counts; a run that fails without counting a failed
# test (no tests, a crash of ctest itself) is one failure. A test that hangs
# is stopped after test_timeout seconds unless it sets its own TIMEOUT.
readonly test_timeout=600
run_ctest() {
    local rc=0 counts failures=0 total=0
    ctest "$@" --no-tests=error -j "$jobs" --timeout "$test_timeout" 2>&1 | tee "$log" || rc=$?
    counts="$(sed -n 's/.*tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*/\1 \2/p' "$log" | tail -n 1)"
    if [ -n "$counts" ]; then
        read -r failures total <<<"$counts"
        passed=$((passed + total - failures))
        failed=$((failed + failures))
    fi
    if [ "$rc" -ne 0 ] && [ "$failures" -eq 0 ]; then
        echo "test: FAILED: ctest $*" >&2
        failed=$((failed + 1))
    fi
}

has_preset() {  # kind name
    cmake --list-presets="$1" 2>/dev/null | grep -q "^ *\"$2\""
}

build_and_test() {  # preset
    step "configure and build the $1 preset"
    run_or_count cmake --preset "$1" || return
    run_or_count cmake --build --preset "$1" || return
    step "tests of the $1 preset"
    run_ctest --preset "$1"
}

step "install what is missing"
run_or_count bash scripts/install-deps.sh || { echo "$passed passed, $failed failed"; exit 1; }

build_and_test windows
build_and_test host

# The fuzz target's corpus replay and a short fuzzing run.
if has_preset test fuzz; then
    build_and_test fuzz
else
    step "no fuzz preset: fuzz smoke skipped"
fi

echo
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
