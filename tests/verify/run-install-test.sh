#!/bin/sh
# Installs the built program into a fresh prefix as `make install` does, checks
# the desktop entry with desktop-file-validate, and starts the program the way
# the desktop's menu would: through the entry's Exec line. The prefix is kept
# when anything fails.
set -u

build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/tavix-install-test-XXXXXX") || exit 1
prefix="$work/prefix"

fail() {
    echo "install check failed: $1 (kept in $work)" >&2
    exit 1
}

cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 || fail "cmake --install"
entry="$prefix/share/applications/tavix.desktop"
[ -f "$entry" ] || fail "no desktop entry"
[ -f "$prefix/share/icons/hicolor/512x512/apps/tavix.png" ] || fail "no icon"
desktop-file-validate "$entry" || fail "desktop-file-validate"

exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ "$exec_line" = "$prefix/bin/tavix" ] || fail "Exec names $exec_line"
[ -x "$exec_line" ] || fail "the program is not installed"

# The program opens its window on a fresh data folder and quits once it shows.
shown=$(HOME="$work/home" TAVIX_DATA_DIR="$work/data" TAVIX_QUIT_WHEN_SHOWN=1 \
    QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} timeout 60 "$exec_line" 2> "$work/run.log")
[ "$shown" = "shown" ] || fail "the installed program did not start"

rm -rf "$work"
