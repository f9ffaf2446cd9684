#!/usr/bin/env bash
# The real program under a virtual X display, driven with xdotool: the login
# window; a second start refused with "すでに起動されています。"; the main window
# after typing the password and pressing Enter twice; the exit question and
# the backup at exit.
# It runs a copy of the program folder (the deliverables plus two test
# plug-ins) in t/e2e/prog of the test program folder, with a data file of its
# own whose password is "mirelo"; the screenshots stay in t/e2e/.
# Usage: e2e_xvfb.sh BIN_FOLDER TESTBIN_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ "${1:-}" != "--inner" ]; then
  bin=$(cd "$1" && pwd)
  testbin=$(cd "$2" && pwd)
  out=$testbin/t/e2e
  rm -rf "$out"
  mkdir -p "$out/prog"
  for f in "$bin"/*; do
    case $(basename "$f") in
      MIRELO.DAT | mirelo.ini | backup) ;;  # a user's files stay where they are
      *) cp -p "$f" "$out/prog/" ;;
    esac
  done
  cp -p "$testbin/hp10first.qmx" "$testbin/hp30second.qmx" "$out/prog/"
  # The original encoding of "mirelo", as an old data file holds it.
  echo "UPDATE M_USER SET PASS_WD = '0288B8BEC6A89C84' WHERE USR_ID = '!QUORNSYS!';" >"$out/password.sql"
  (cd "$out/prog" && ./mkdata MIRELO.DAT "$out/password.sql")
  exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$here/$(basename "$0")" --inner "$out"
fi

out=$2
cd "$out/prog"
export QT_QPA_PLATFORM=xcb LANG=C.UTF-8 LC_ALL=C.UTF-8
# In the sanitizer build: leave out the system libraries' own leaks.
export LSAN_OPTIONS="suppressions=$here/lsan_xcb.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
started=()
cleanup() {
  for pid in "${started[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  import -window root "$out/failure.png" 2>/dev/null || true
  exit 1
}

# Prints the first visible window of the process whose name contains the
# text, waiting up to the limit in seconds; fails when the process ends first.
wait_window() {
  local pid=$1 text=$2 limit=${3:-60}
  local deadline=$((SECONDS + limit))
  while [ $SECONDS -lt $deadline ]; do
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      if xdotool getwindowname "$w" 2>/dev/null | grep -qF -- "$text"; then
        echo "$w"
        return 0
      fi
    done
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}

# Waits for the process to end (up to the limit); its exit code goes to
# $code. Not run in a subshell: only this shell can wait for its children.
wait_exit() {
  local pid=$1 limit=${2:-60}
  local deadline=$((SECONDS + limit))
  while kill -0 "$pid" 2>/dev/null && [[ "$(ps -o stat= -p "$pid")" != Z* ]]; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.2
  done
  code=0
  wait "$pid" || code=$?
}

# A screenshot of the whole display once two in a row are alike: the
# window has been drawn.
settled_shot() {
  local file=$1 last="" now deadline=$((SECONDS + 10))
  while [ $SECONDS -lt $deadline ]; do
    import -window root "$file"
    now=$(md5sum <"$file")
    [ "$now" = "$last" ] && return 0
    last=$now
    sleep 0.2
  done
}

press() {  # window, keys...
  local w=$1
  shift
  timeout 10 xdotool windowfocus --sync "$w"
  xdotool key --clearmodifiers "$@"
}

./mirelo &
first=$!
started+=("$first")
login=$(wait_window "$first" "ログイン") || fail "no login window"
settled_shot "$out/login.png"

./mirelo &
second=$!
started+=("$second")
info=$(wait_window "$second" "情報") || fail "the second start showed no message"
settled_shot "$out/second.png"
press "$info" Return
wait_exit "$second" 30 || fail "the second start did not end"
[ "$code" = 0 ] || fail "the second start ended with $code"
[[ "$(ps -o stat= -p "$first")" != Z* ]] || fail "the second start ended the first"

timeout 10 xdotool windowfocus --sync "$login"
xdotool type --delay 20 "mirelo"
settled_shot "$out/typed.png"
press "$login" Return Return  # Enter moves on to OK, the next Enter presses it
main=$(wait_window "$first" "Mirelo (") || fail "no main window after the login"
settled_shot "$out/main.png"

# The close button at the top left; the exit question's first button is the default.
xdotool mousemove --window "$main" 40 28 click 1
question=$(wait_window "$first" "確認" 30) || fail "no exit question"
press "$question" Return
wait_exit "$first" 120 || fail "the program did not end"
[ "$code" = 0 ] || fail "the program ended with $code"
ls backup/*.dat >/dev/null 2>&1 || fail "no backup after the exit"
[ -f mirelo.ini ] || fail "no ini file after the first normal close"
echo "login, second start, main window and exit: screenshots in $out"
