#!/bin/sh
# `make install` and `make uninstall` against a temporary prefix that already
# holds other programs' files.
#
# Building the release tree here would add minutes to every test run, so the
# pieces of `make install` are checked apart: `make configure-release` must set
# up an optimised build of the program alone (no test or benchmark among its
# targets; nothing is compiled), and `make install-built`, its last step,
# installs this build's program stripped. The installed desktop entry must be
# valid and start the program, and `make uninstall` must leave the prefix as it
# found it, other programs' files included, also in the folders the install
# created. The work folder is kept when anything fails.
set -u

source=$1
build=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/tavix-install-test-XXXXXX") || exit 1
prefix="$work/prefix"

fail() {
    echo "install check failed: $1 (kept in $work)" >&2
    exit 1
}

run_make() {
    make --no-print-directory -C "$source" "$@" >> "$work/make.log" 2>&1 || fail "make $*"
}

listing() {
    (cd "$prefix" && find . | LC_ALL=C sort)
}

has_symbols() {
    readelf -S --wide "$1" > "$work/sections" || fail "readelf $1"
    grep -Eq '[.](symtab|debug_info)[[:space:]]' "$work/sections"
}

# The release configuration: optimised, and nothing but the program to build.
run_make configure-release RELEASE_DIR="$work/release"
grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$work/release/CMakeCache.txt" || fail "the release build is not optimised"
ninja -C "$work/release" -t targets all > "$work/targets" || fail "ninja -t targets"
grep -q '^src/app/tavix:' "$work/targets" || fail "the release build does not make the program"
! grep -Eq '^(tests|benchmarks)/' "$work/targets" || fail "the release build makes tests or benchmarks"

# A prefix in use: our folders exist with other programs' files in them.
mkdir -p "$prefix/bin" "$prefix/share/applications" || exit 1
echo '#!/bin/sh' > "$prefix/bin/other-tool"
printf '[Desktop Entry]\nType=Application\nName=Other\nExec=other-tool\n' > "$prefix/share/applications/other.desktop"
before=$(listing)

run_make install-built RELEASE_DIR="$build" PREFIX="$prefix"
program="$prefix/bin/tavix"
[ -x "$program" ] || fail "the program is not installed"
has_symbols "$build/src/app/tavix" || fail "the built program has no symbols to strip: the check below proves nothing"
! has_symbols "$program" || fail "the installed program is not stripped"
entry="$prefix/share/applications/tavix.desktop"
[ -f "$entry" ] || fail "no desktop entry"
[ -f "$prefix/share/icons/hicolor/512x512/apps/tavix.png" ] || fail "no icon"
desktop-file-validate "$entry" || fail "desktop-file-validate"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ "$exec_line" = "$program" ] || fail "Exec names $exec_line"

# The program opens its window on a fresh data folder and quits once it shows.
shown=$(HOME="$work/home" TAVIX_DATA_DIR="$work/data" TAVIX_QUIT_WHEN_SHOWN=1 \
    QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} timeout 60 "$exec_line" 2> "$work/run.log")
[ "$shown" = "shown" ] || fail "the installed program did not start"

run_make uninstall RELEASE_DIR="$build"
[ "$(listing)" = "$before" ] || fail "uninstall left the prefix changed: $(listing)"

# Another program's icon put in a folder the install created stays, and so do
# the folders holding it.
run_make install-built RELEASE_DIR="$build" PREFIX="$prefix"
apps="share/icons/hicolor/512x512/apps"
echo icon > "$prefix/$apps/other.png"
run_make uninstall RELEASE_DIR="$build"
expected=$(printf '%s\n' "$before" ./share/icons ./share/icons/hicolor ./share/icons/hicolor/512x512 "./$apps" \
    "./$apps/other.png" | LC_ALL=C sort)
[ "$(listing)" = "$expected" ] || fail "uninstall removed another program's file or left one of its own: $(listing)"

rm -rf "$work"
