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
# created. A staged install (DESTDIR) is uninstalled from its stage only.
# The work folder is kept when anything fails.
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

# A staged install, as a package build makes it: DESTDIR=<stage> with the
# prefix the installed system will use. The files go into the stage, the entry
# names the program by its path on that system, and the uninstall removes the
# files from the stage, never a file of the same name outside it: here one in
# a stand-in for the system's own folders, and the real /usr/bin/tavix, if
# this machine has one. While the stage is gone the uninstall removes nothing,
# says so, fails and keeps its records for a later try.
identity() {
    if [ -e "$1" ] || [ -L "$1" ]; then ls -lid -- "$1"; else echo absent; fi
}
usr_before=$(identity /usr/bin/tavix)
stage="$work/stage"
system="$work/system"
mkdir -p "$stage" "$system/bin" || exit 1
echo "the system's own program" > "$system/bin/tavix"
run_make install-built RELEASE_DIR="$build" PREFIX="$system" DESTDIR="$stage"
[ -x "$stage$system/bin/tavix" ] || fail "the staged install did not write into the stage"
[ "$(sed -n 's/^Exec=//p' "$stage$system/share/applications/tavix.desktop")" = "$system/bin/tavix" ] ||
    fail "the staged entry does not name the program's installed path"

mv "$stage" "$work/stage-moved" || exit 1
if make --no-print-directory -C "$source" uninstall RELEASE_DIR="$build" > "$work/refused.log" 2>&1; then
    fail "uninstall without the stage succeeded"
fi
grep -q "Nothing to uninstall: none of the files listed in .* is in $stage," "$work/refused.log" ||
    fail "uninstall without the stage did not say why: $(cat "$work/refused.log")"
[ -f "$build/install_manifest.txt" ] && [ -f "$build/install_destdir.txt" ] ||
    fail "uninstall that removed nothing dropped its records"
[ "$(cat "$system/bin/tavix")" = "the system's own program" ] || fail "uninstall removed a file outside the stage"
mv "$work/stage-moved" "$stage" || exit 1

run_make uninstall RELEASE_DIR="$build"
[ "$(cat "$system/bin/tavix")" = "the system's own program" ] || fail "uninstall removed a file outside the stage"
[ -z "$(ls -A "$stage")" ] || fail "uninstall left files in the stage: $(cd "$stage" && find . | LC_ALL=C sort)"
[ ! -e "$build/install_manifest.txt" ] || fail "uninstall kept the manifest of what it removed"

run_make install-built RELEASE_DIR="$build" PREFIX=/usr DESTDIR="$stage"
[ -x "$stage/usr/bin/tavix" ] || fail "the staged install into /usr did not write into the stage"
run_make uninstall RELEASE_DIR="$build"
[ -z "$(ls -A "$stage")" ] || fail "uninstall left files in the stage: $(cd "$stage" && find . | LC_ALL=C sort)"
[ "$(identity /usr/bin/tavix)" = "$usr_before" ] || fail "a staged install or its uninstall changed /usr/bin/tavix"

# Records that do not hold what the install wrote, or a DESTDIR other than the
# install's: the uninstall refuses, says why, fails, removes nothing inside the
# stage or outside it, and keeps its records as they are. Each case starts
# from the records of one staged install.
run_make install-built RELEASE_DIR="$build" PREFIX="$system" DESTDIR="$stage"
records="$work/records"
mkdir -p "$records" "$work/victims" "$work/outside-empty" "$work/other$system/bin" "$work/linked-bin" || exit 1
for record in manifest directories destdir prefix checksums; do
    cp "$build/install_$record.txt" "$records/" || fail "no install_$record.txt after a staged install"
done
echo "the user's own file" > "$work/victims/precious.txt"
echo "notes beside the prefix, inside the stage" > "$stage/notes.txt"
echo "another stage's program" > "$work/other$system/bin/tavix"
staged_bin="$stage$system/bin"

# Everything under the work folder by name, and the records' bytes.
state() {
    (cd "$work" && find . \( -path ./release -o -path ./records \) -prune -o ! -name '*.log' -print | LC_ALL=C sort)
    cat "$build"/install_manifest.txt "$build"/install_directories.txt "$build"/install_destdir.txt \
        "$build"/install_prefix.txt "$build"/install_checksums.txt | sha256sum
}

# $1 names the case, $2 is what the message must say; DESTDIR is $given.
refused() {
    before=$(state)
    if [ -n "$given" ]; then
        DESTDIR=$given make --no-print-directory -C "$source" uninstall RELEASE_DIR="$build" > "$work/refused.log" 2>&1 &&
            fail "$1: the uninstall succeeded"
    else
        make --no-print-directory -C "$source" uninstall RELEASE_DIR="$build" > "$work/refused.log" 2>&1 &&
            fail "$1: the uninstall succeeded"
    fi
    grep -qF "Cannot uninstall: " "$work/refused.log" && grep -qF -- "$2" "$work/refused.log" &&
        grep -qF "Nothing was removed; the records in $build are kept." "$work/refused.log" ||
        fail "$1: the uninstall did not say why: $(cat "$work/refused.log")"
    [ "$(state)" = "$before" ] || fail "$1: the uninstall removed or changed something"
    cp "$records"/* "$build/" || exit 1
    given=
}

given=
printf '\n%s\n' /../victims/precious.txt >> "$build/install_manifest.txt" # its last line has no newline
refused "a file with \"..\" parts" 'lists "/../victims/precious.txt"'
printf '\n%s\n' /notes.txt >> "$build/install_manifest.txt"
refused "a file outside the prefix" 'lists "/notes.txt", which is not an absolute path'
printf '\n%s\n' "$system/./bin/tavix" >> "$build/install_manifest.txt"
refused "a file with a \".\" part" "lists \"$system/./bin/tavix\""
printf '\n%s\n%s\n' "$system/share/notes" "victims/precious.txt" >> "$build/install_manifest.txt"
refused "a path cut by a newline" 'lists "victims/precious.txt"'
printf '\n%s\0/victims/precious.txt\n' "$system/bin/tavix" >> "$build/install_manifest.txt"
refused "a NUL in a path" "install_manifest.txt holds a NUL byte"
printf '%s\n' "$work/other" > "$build/install_destdir.txt"
refused "a staging folder edited to another one" "install_directories.txt lists \"$stage"
printf '%s\n' "$work/other" > "$build/install_destdir.txt"
: > "$build/install_directories.txt"
refused "a staging folder edited to another one, no folders created" \
    "$work/other$system/bin/tavix does not hold what the install wrote"
printf '%s\n' stage > "$build/install_destdir.txt"
refused "a relative staging folder" 'does not hold an absolute path without'
printf '%s\n' "$stage/../stage" > "$build/install_destdir.txt"
refused "a staging folder with \"..\" parts" 'does not hold an absolute path without'
printf '%s\n%s\n' "$stage" "$work/other" > "$build/install_destdir.txt"
refused "a second staging folder" 'does not hold exactly one line'
printf '%s\n' "$system/../system" > "$build/install_prefix.txt"
refused "a prefix with \"..\" parts" 'does not hold an absolute path without'
printf '%s\n' "$work/outside-empty" >> "$build/install_directories.txt"
refused "a folder outside the stage" "lists \"$work/outside-empty\", which is not a folder the install could create"
given="$work/other"
refused "another DESTDIR given" "DESTDIR=$work/other is not the staging folder the install used ($stage)"
rm -f "$build/install_checksums.txt"
refused "no checksums (an earlier version's install)" "install_checksums.txt does not exist"

# Links put in the stage after the install: a folder on the way leading out of
# the stage (to a byte-for-byte copy of the program), and a link in place of
# an installed file.
mv "$staged_bin" "$work/moved-bin" || exit 1
cp "$work/moved-bin/tavix" "$work/linked-bin/tavix" || exit 1
ln -s "$work/linked-bin" "$staged_bin" || exit 1
refused "a link to a folder outside the stage" "$staged_bin/tavix lies outside the staging folder"
rm "$staged_bin" && mv "$work/moved-bin" "$staged_bin" || exit 1
staged_entry="$stage$system/share/applications/tavix.desktop"
mv "$staged_entry" "$work/moved.desktop" && ln -s "$work/victims/precious.txt" "$staged_entry" || exit 1
refused "a link in place of a file" "$staged_entry is a link"
rm "$staged_entry" && mv "$work/moved.desktop" "$staged_entry" || exit 1

# The same DESTDIR given again, spelled another way, uninstalls the stage.
run_make uninstall RELEASE_DIR="$build" DESTDIR="$stage/../stage/"
[ "$(cat "$work/victims/precious.txt")" = "the user's own file" ] || fail "uninstall removed the user's file"
[ "$(cat "$work/other$system/bin/tavix")" = "another stage's program" ] || fail "uninstall removed another stage's file"
[ -x "$work/linked-bin/tavix" ] && [ -d "$work/outside-empty" ] || fail "uninstall removed something outside the stage"
[ "$(ls -A "$stage")" = notes.txt ] || fail "uninstall left files in the stage: $(cd "$stage" && find . | LC_ALL=C sort)"
rm "$stage/notes.txt"
[ ! -e "$build/install_checksums.txt" ] && [ ! -e "$build/install_prefix.txt" ] ||
    fail "uninstall kept the records of what it removed"

# Records of an install that did not note its staging folder cannot say
# where the files are: nothing is removed.
run_make install-built RELEASE_DIR="$build" PREFIX="$prefix"
rm -f "$build/install_destdir.txt"
if make --no-print-directory -C "$source" uninstall RELEASE_DIR="$build" > "$work/refused.log" 2>&1; then
    fail "uninstall without knowing the staging folder succeeded"
fi
[ -x "$prefix/bin/tavix" ] || fail "uninstall without knowing the staging folder removed the program"
rm -f "$build/install_manifest.txt" "$build/install_directories.txt" "$build/install_prefix.txt" \
    "$build/install_checksums.txt"

rm -rf "$work"
