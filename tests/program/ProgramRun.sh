#!/usr/bin/env bash
# The program as a user starts it: from the build tree and from an install
# into a fresh prefix, each offscreen with a fresh user. It must still run
# after 3 s, end by SIGTERM with nothing left in its temp folder and have
# made its settings folder; the installed one must find its plug-ins (exit
# code 2 says it did not). A temp folder that cannot be made ends the event
# loop at once. The desktop entry validates.
#   ProgramRun.sh <program> <build folder> <source folder>
set -uo pipefail
program=$1 build=$2 source=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-program-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
# In sanitizer builds: the offscreen platform's screen objects are Qt's and
# outlive the application on purpose.
printf 'leak:libQt5Gui\nleak:libQt5Core\nleak:libqoffscreen\nleak:libfontconfig\n' >"$work/leaks.supp"
export LSAN_OPTIONS="suppressions=$work/leaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

fresh_user() { # folder
  mkdir -p "$1"/{home,config,data,run,tmp}
  chmod 700 "$1/run"
}

# The environment of a fresh user in `user_env`, for `env`: a command run
# through env directly (not through a shell function, whose background
# subshell would take the signal meant for the program) keeps its process.
user_env_of() { # folder
  user_env=(HOME="$1/home" XDG_CONFIG_HOME="$1/config" XDG_DATA_HOME="$1/data"
            XDG_RUNTIME_DIR="$1/run" TMPDIR="$1/tmp" QT_QPA_PLATFORM=offscreen)
}

start_and_terminate() { # name folder program
  local name=$1 user=$2 binary=$3
  fresh_user "$user"
  user_env_of "$user"
  env "${user_env[@]}" "$binary" >"$user/out.txt" 2>&1 &
  local pid=$!
  # Running for 3 s without ending by itself, and up: its settings folder
  # made, which on a crowded machine may take longer than that (a minute
  # at most).
  sleep 3
  local waited=0
  while [ ! -d "$user/config/Vendrel/Korvane3" ] && [ "$waited" -lt 600 ] && kill -0 "$pid" 2>/dev/null; do
    sleep 0.1
    waited=$((waited + 1))
  done
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    fail "$name: ended by itself before 3 s (exit code $?)"
    cat "$user/out.txt"
    return
  fi
  kill -TERM "$pid"
  wait "$pid"
  local code=$?
  [ "$code" -eq 143 ] || fail "$name: not ended by SIGTERM (exit code $code)"
  [ -d "$user/config/Vendrel/Korvane3" ] || fail "$name: no settings folder Vendrel/Korvane3/"
  # Ended by the signal, it took its work folder with it.
  local left
  left=$(find "$user/tmp" -mindepth 1 ! -path "$user/tmp/korvane-$(id -u)" ! -path "$user/tmp/korvane-$(id -u)/pano_temp")
  [ -z "$left" ] || fail "$name: left in the temp folder: $left"
}

start_and_terminate "build tree" "$work/tree" "$program"

prefix="$work/prefix"
if cmake --install "$build" --prefix "$prefix" >"$work/install.txt" 2>&1; then
  [ -L "$prefix/bin/korvane" ] || fail "install: no link bin/korvane"
  for file in lib/korvane/korvane lib/korvane/io/common.pio lib/korvane/io/rawdll.pio lib/korvane/filters.dll \
              share/applications/korvane.desktop share/icons/hicolor/scalable/apps/korvane.svg \
              share/mime/packages/korvane.xml; do
    [ -e "$prefix/$file" ] || fail "install: $file missing"
  done
  start_and_terminate "installed" "$work/installed" "$prefix/bin/korvane"
else
  fail "cmake --install"
  cat "$work/install.txt"
fi

# A run that ends by itself quits cleanly: its work folder goes, and so does
# the shared one it was made in, now empty; the base keeps the first-instance
# marker.
user="$work/clean"
fresh_user "$user"
user_env_of "$user"
env "${user_env[@]}" timeout 60 "$program" -x >"$user/out.txt" 2>&1
code=$?
[ "$code" -eq 0 ] || fail "clean quit: exit code $code, not 0"
left=$(find "$user/tmp" -mindepth 1 ! -path "$user/tmp/korvane-$(id -u)" \
  ! -path "$user/tmp/korvane-$(id -u)/Korvane-*.lock")
[ -z "$left" ] || fail "clean quit: left in the temp folder: $left"

# The per-user temp base as a regular file: the set-up fails, and the loop
# ends as soon as it starts, naming the folder.
user="$work/no-temp"
fresh_user "$user"
touch "$user/tmp/korvane-$(id -u)"
user_env_of "$user"
env "${user_env[@]}" timeout 20 "$program" >"$user/out.txt" 2>&1
code=$?
[ "$code" -eq 0 ] || fail "unusable temp folder: exit code $code, not 0 at once"
grep -q "korvane-$(id -u)/pano_temp/" "$user/out.txt" || fail "unusable temp folder: not named on stderr"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$source/share/applications/korvane.desktop" || fail "desktop entry"
else
  fail "desktop-file-validate missing (tools/install-deps.sh)"
fi

[ "$failures" -eq 0 ] && echo "program runs: all passed"
exit $((failures > 0))
