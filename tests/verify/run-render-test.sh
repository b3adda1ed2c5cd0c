#!/bin/sh
# Runs the program's interface render test the way CI does: into a fresh
# folder, without a display, with its own settings folder so the user's
# interface language is never touched. Fails unless the program ends with
# status 0, prints its pass line and leaves the thirteen images. The folder
# is kept when anything fails.
set -u

program=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/tavix-render-test-XXXXXX") || exit 1
output="$work/output"
mkdir -p "$work/config"

fail() {
    echo "render test check failed: $1 (output kept in $output)" >&2
    exit 1
}

printed=$(XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$program" --render-ui "$output")
status=$?
echo "$printed"

[ "$status" -eq 0 ] || fail "exit status $status"
[ "$(echo "$printed" | grep -c '^PASS 13 ')" -eq 1 ] || fail "no pass line"
[ "$(find "$output" -maxdepth 1 -name '*.png' | wc -l)" -eq 13 ] || fail "not thirteen images"
[ -f "$output/Pro formas-pl.png" ] || fail "no Pro formas-pl.png"

rm -rf "$work"
