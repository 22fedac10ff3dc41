#!/usr/bin/env bash
# exefinder as a person sees it: the build installed into a fresh prefix,
# the prefix's MIME and desktop databases made as a package's triggers make
# them, then exefinder run from the prefix's bin/ with only that prefix in the
# XDG data folders: it names the installed program. It links no Qt library.
#   InstalledRun.sh <build folder>
set -uo pipefail
build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-exefinder-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

prefix="$work/prefix"
if ! cmake --install "$build" --prefix "$prefix" >"$work/install.txt" 2>&1; then
  cat "$work/install.txt"
  echo "FAILED: cmake --install"
  exit 1
fi
[ -x "$prefix/bin/exefinder" ] || fail "install: no bin/exefinder"
# Every web export copies the viewer script from beside the program.
[ -f "$prefix/lib/korvane/KorvaneViewer/korvaViewer.js" ] || fail "install: no KorvaneViewer/korvaViewer.js"
if readelf -d "$prefix/bin/exefinder" | grep NEEDED | grep -qi qt; then
  fail "exefinder links Qt"
fi

mkdir -p "$work"/{home,config,etc,data}
run() { # output file
  env -i HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CONFIG_DIRS="$work/etc" \
    XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$prefix/share" PATH="$prefix/bin" \
    "$prefix/bin/exefinder" "$1"
}

# Before the databases are made the file type is unknown.
run "$work/before.txt"
code=$?
[ "$code" -eq 1 ] || fail "without the MIME database: exit code $code, not 1"
[ ! -e "$work/before.txt" ] || fail "without the MIME database: an output file was made"

XDG_DATA_DIRS="$prefix/share" update-mime-database "$prefix/share/mime" || fail "update-mime-database"
update-desktop-database "$prefix/share/applications" || fail "update-desktop-database"
run "$work/answer.txt"
code=$?
[ "$code" -eq 0 ] || fail "installed: exit code $code, not 0"
answer=$(cat "$work/answer.txt" 2>/dev/null)
[ "$answer" = "$prefix/bin/korvane" ] || fail "installed: wrote '$answer', not '$prefix/bin/korvane'"
[ "$(wc -l <"$work/answer.txt")" -eq 0 ] || fail "installed: the answer ends with a line end"

[ "$failures" -eq 0 ] && echo "installed exefinder: all passed"
exit $((failures > 0))
