#!/usr/bin/env bash
# The process table and the work instruction sheet in the real program under
# a virtual X display, on a shopgen shop of 2,000 open jobs planned first by
# the board's allocation and save (shopplanner): after the login, "各種帳票"
# shows the reports' container with "工程表" as its first screen, which
# builds at its first activation for today and the six days after it and
# shows page 1 with the jobs' bars; then "指示書" shows the same period. The
# pictures stay as t/e2e/procrep.png and instrrep.png of the test program
# folder. It runs a copy of the program folder with the reports' container
# and these two reports as the only plug-ins, in t/e2e_schedsheets/prog, the
# wall clock stopped at 2026-12-14 09:00.
# Usage: e2e_schedsheets.sh BIN_FOLDER TESTBIN_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

bin=$(cd "$1" && pwd)
testbin=$(cd "$2" && pwd)
out=$testbin/t/e2e_schedsheets
keep=$testbin/t/e2e
rm -rf "$out"
mkdir -p "$out/prog" "$keep"
source "$here/../host/e2e_prog.sh"
copy_program "$bin" "$out/prog" 80reportmenu.qmx
cp -p "$bin/83procrep.qmx" "$bin/84instrrep.qmx" "$out/prog/"
old_password_sql >"$out/password.sql"
make_shop_data "$out/prog" "$testbin/shopgen" 2000 20261214 "$out/password.sql"
# The data file's name relative to the planner's own folder, as the data
# bridge takes it.
planned=$(cd "$testbin" && ./shopplanner "t/e2e_schedsheets/prog/MIRELO.DAT")
echo "$planned"
case $planned in planned\ [1-9]*) ;; *) echo "FAILED: the shop was not planned" >&2; exit 1 ;; esac

cd "$out/prog"
export QT_QPA_PLATFORM=xcb LANG=C.UTF-8 LC_ALL=C.UTF-8
export FAKETIME="2026-12-14 09:00:00" DONT_FAKE_MONOTONIC=1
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

# The bar: the close button, then 各種帳票, whose first screen is 工程表;
# the container's bar below holds 指示書 second.
xdotool mousemove --window "$main" 120 28 click 1
sleep 6
settled_shot "$out/procrep.png"
cp "$out/procrep.png" "$keep/procrep.png"
xdotool mousemove --window "$main" 105 85
xdotool click 1
sleep 6
settled_shot "$out/instrrep.png"
cp "$out/instrrep.png" "$keep/instrrep.png"

xdotool mousemove --window "$main" 40 28 click 1
question=$(wait_window "$first" "確認" 30) || fail "no exit question"
press "$question" Return
wait_exit "$first" 120 || fail "the program did not end"
[ "$code" = 0 ] || fail "the program ended with $code"
echo "the schedule sheets: $keep/procrep.png $keep/instrrep.png"
