#!/usr/bin/env bash
# The real program under a virtual X display, driven with xdotool: the login
# window; a second start refused with "すでに起動されています。", and so a
# program of another folder whose MIRELO.DAT is a link to the first one's
# data file, which stays as it was; the main window after typing the
# password and pressing Enter twice; the exit question and the backup at
# exit.
# It runs a copy of the program folder (the deliverables plus two test
# plug-ins) in t/e2e/prog of the test program folder, with a data file of its
# own whose password is "mirelo", and a second copy in t/e2e/other; the
# screenshots stay in t/e2e/.
# Usage: e2e_xvfb.sh BIN_FOLDER TESTBIN_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

bin=$(cd "$1" && pwd)
testbin=$(cd "$2" && pwd)
out=$testbin/t/e2e
rm -rf "$out"
mkdir -p "$out/prog"
source "$here/e2e_prog.sh"
copy_program "$bin" "$out/prog"
link_modules "$out/prog" "$testbin/hp10first.qmx" "$testbin/hp30second.qmx"
old_password_sql >"$out/password.sql"
(cd "$out/prog" && ./mkdata MIRELO.DAT "$out/password.sql")
mkdir -p "$out/other"
copy_program "$bin" "$out/other"
ln -s ../prog/MIRELO.DAT "$out/other/MIRELO.DAT"

cd "$out/prog"
export QT_QPA_PLATFORM=xcb LANG=C.UTF-8 LC_ALL=C.UTF-8
# In the sanitizer build: leave out the system libraries' own leaks.
export LSAN_OPTIONS="suppressions=$here/lsan_xcb.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
source "$here/e2e_lib.sh"
start_display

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
wait_exit "$second" 120 || fail "the second start did not end"
[ "$code" = 0 ] || fail "the second start ended with $code"
[[ "$(ps -o stat= -p "$first")" != Z* ]] || fail "the second start ended the first"

before=$(md5sum <MIRELO.DAT)
(cd ../other && exec ./mirelo) &
other=$!
started+=("$other")
info=$(wait_window "$other" "情報") || fail "a program on the same data file showed no message"
press "$info" Return
wait_exit "$other" 120 || fail "the program on the same data file did not end"
[ "$code" = 0 ] || fail "the program on the same data file ended with $code"
[ "$(md5sum <MIRELO.DAT)" = "$before" ] || fail "the program on the same data file changed it"
[ ! -e ../other/backup ] && [ ! -e ../other/mirelo.ini ] || fail "the program on the same data file left files"

type_into "$login" "mirelo"
settled_shot "$out/typed.png"
press "$login" Return Return  # Enter moves on to OK, the next Enter presses it
main=$(wait_window "$first" "Mirelo (") || fail "no main window after the login"
settled_shot "$out/main.png"

# The close button at the top left; the exit question's first button is the default.
exit_program
ls backup/*.dat >/dev/null 2>&1 || fail "no backup after the exit"
[ -f mirelo.ini ] || fail "no ini file after the first normal close"
echo "login, second starts, main window and exit: screenshots in $out"
