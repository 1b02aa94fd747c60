#!/usr/bin/env bash
# Installs what is missing, then configures, builds and tests the windows,
# host and fuzz presets, in that order (the host preset's desktop tests run
# the windows build's program):
#   bash scripts/test.sh
# Ends with "N passed, N failed" and exits non-zero if anything failed.
set -uo pipefail

root_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root_dir"

passed=0
failed=0
log="$(mktemp)"
trap 'rm -f "$log"' EXIT

# Runs one workflow and adds ctest's counts; a workflow that fails without
# counting a failed test (configure or build broken, no tests) is one
# failure.
run_workflow() {  # preset
    local rc=0 counts failures=0 total=0
    echo "== the $1 preset: configure, build, test"
    cmake --workflow --preset "$1" 2>&1 | tee "$log" || rc=$?
    counts="$(sed -n 's/.*tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*/\1 \2/p' "$log" | tail -n 1)"
    if [ -n "$counts" ]; then
        read -r failures total <<<"$counts"
        passed=$((passed + total - failures))
        failed=$((failed + failures))
    fi
    if [ "$rc" -ne 0 ] && [ "$failures" -eq 0 ]; then
        echo "test: FAILED: the $1 workflow" >&2
        failed=$((failed + 1))
    fi
}

echo "== install what is missing"
if ! bash scripts/install-deps.sh; then
    echo "0 passed, 1 failed"
    exit 1
fi

for preset in windows host fuzz; do
    run_workflow "$preset"
done

echo
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
