#!/usr/bin/env bash
# Installs what is missing, then configures, builds and tests the windows,
# host and fuzz presets, in that order (the host preset's desktop tests run
# the windows build's program), and the windows-clang preset beside the
# windows one, its output kept in a log of its own and shown after that
# preset's:
#   bash scripts/test.sh
# Ends with "N passed, N failed" and exits non-zero if anything failed.
set -uo pipefail

root_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root_dir"

passed=0
failed=0
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT

# Adds the counts of one workflow's log; a workflow that fails without
# counting a failed test (configure or build broken, no tests) is one
# failure.
count_workflow() {  # preset, its log, its exit status
    local counts failures=0 total=0
    counts="$(sed -n 's/.*tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*/\1 \2/p' "$2" | tail -n 1)"
    if [ -n "$counts" ]; then
        read -r failures total <<<"$counts"
        passed=$((passed + total - failures))
        failed=$((failed + failures))
    fi
    if [ "$3" -ne 0 ] && [ "$failures" -eq 0 ]; then
        echo "test: FAILED: the $1 workflow" >&2
        failed=$((failed + 1))
    fi
}

# Runs one workflow, its output shown as it comes, and counts it.
run_workflow() {  # preset
    local rc=0
    echo "== the $1 preset: configure, build, test"
    cmake --workflow --preset "$1" 2>&1 | tee "$logs/$1.log" || rc=$?
    count_workflow "$1" "$logs/$1.log" "$rc"
}

echo "== install what is missing"
if ! bash scripts/install-deps.sh; then
    echo "0 passed, 1 failed"
    exit 1
fi

# The clang build shares nothing with the windows build (a folder and a Wine
# prefix of its own), so the two build and test side by side; the host
# workflow's desktop tests, some of them about time, then run alone.
echo "== the windows-clang preset: started beside the windows preset; its output follows that preset's"
cmake --workflow --preset windows-clang >"$logs/windows-clang.log" 2>&1 &
clang_pid=$!
run_workflow windows
clang_rc=0
wait "$clang_pid" || clang_rc=$?
echo "== the windows-clang preset: configure, build, test (run beside the windows preset)"
cat "$logs/windows-clang.log"
count_workflow windows-clang "$logs/windows-clang.log" "$clang_rc"

for preset in host fuzz; do
    run_workflow "$preset"
done

echo
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
