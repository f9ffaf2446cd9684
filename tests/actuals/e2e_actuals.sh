#!/usr/bin/env bash
# The actual-results screen in the real program under a virtual X display:
# after the login its button "実績入力" is in the host's bar, pressing it
# shows the screen with the work list of the first resource on the actuals
# fixture (the program's wall clock stopped at 2026-12-14 09:00 with
# libfaketime, FAKETIME_LIB from ctest), the current
# work drawn selected; the mouse over a work shows its hint. The picture
# stays as t/e2e/actuals.png of the test program folder.
# It runs a copy of the program folder with this plug-in as the only one,
# in t/e2e_actuals/prog, with a data file of its own (password "mirelo").
# Usage: e2e_actuals.sh BIN_FOLDER TESTBIN_FOLDER FIXTURE_SQL
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

bin=$(cd "$1" && pwd)
testbin=$(cd "$2" && pwd)
out=$testbin/t/e2e_actuals
keep=$testbin/t/e2e
rm -rf "$out"
mkdir -p "$out/prog" "$keep"
source "$here/../host/e2e_prog.sh"
copy_program "$bin" "$out/prog" 60actuals.qmx
{
  cat "$3"
  echo "INSERT INTO M_RESOURCE (RES_ID, OUT_FG, DISP_ID, DISP_CL, REMARK) VALUES ('R9', 1, 3, 33023, '外注塗装');"
  old_password_sql
} >"$out/data.sql"
(cd "$out/prog" && ./mkdata MIRELO.DAT "$out/data.sql")

cd "$out/prog"
export QT_QPA_PLATFORM=xcb LANG=C.UTF-8 LC_ALL=C.UTF-8
export FAKETIME="2026-12-14 09:00:00" DONT_FAKE_MONOTONIC=1
# In the sanitizer build: leave out the system libraries' own leaks.
export LSAN_OPTIONS="suppressions=$here/../host/lsan_xcb.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
source "$here/../host/e2e_lib.sh"
start_display

LD_PRELOAD=$FAKETIME_LIB ./mirelo &
first=$!
started+=("$first")
login=$(wait_window "$first" "ログイン") || fail "no login window"
timeout 10 xdotool windowfocus --sync "$login"
xdotool type --delay 20 "mirelo"
press "$login" Return space
main=$(wait_window "$first" "Mirelo (") || fail "no main window after the login"

# The bar: the close button, then the screen's button; the job grid of the
# screen below it: work 1 of row 1 (S01, the current work), work 3 of row 3
# (S13, a work of the resource: marked) and work 2 of row 3 (S12, another
# resource's).
xdotool mousemove --window "$main" 120 28 click 1
wait_pixel "$main" 660 180 "#cde1f9" || fail "the screen shows no current work"
[ "$(window_pixel "$main" 985 322)" = "#e4f4ea" ] || fail "the work S13 is not drawn marked"
[ "$(window_pixel "$main" 825 322)" = "#ffffff" ] || fail "the work S12 is not drawn plain"
xdotool mousemove --window "$main" 750 300
settled_shot "$out/actuals.png"
cp "$out/actuals.png" "$keep/actuals.png"

xdotool mousemove --window "$main" 40 28 click 1
question=$(wait_window "$first" "確認" 30) || fail "no exit question"
press "$question" Return
wait_exit "$first" 120 || fail "the program did not end"
[ "$code" = 0 ] || fail "the program ended with $code"
echo "the actual-results screen: $keep/actuals.png"
