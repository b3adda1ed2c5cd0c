#!/bin/sh
# Runs the program's workflow self test the way CI does: into a fresh folder,
# without a display. Fails unless the program ends with status 0 and leaves a
# results file of fifteen lines. The folder is kept when anything fails.
set -u

program=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/tavix-self-test-XXXXXX") || exit 1
output="$work/output"

QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$program" --self-test "$output"
status=$?

fail() {
    echo "self test check failed: $1 (output kept in $output)" >&2
    exit 1
}

[ "$status" -eq 0 ] || fail "exit status $status"
results="$output/Workflow-Test-Results.txt"
[ -f "$results" ] || fail "no results file"
# Fifteen lines joined by line feeds, the last one without its own.
[ "$(wc -l < "$results")" -eq 14 ] || fail "results file does not hold fifteen lines"
[ "$(tail -c 1 "$results" | od -An -c | tr -d ' ')" != '\n' ] || fail "results file ends with a line feed"

rm -rf "$work"
