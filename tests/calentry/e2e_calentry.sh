#!/usr/bin/env bash
# The company calendar in the real program under a virtual X display, driven
# with xdotool: log in, press "基本情報" and in its bar "カレンダ": December
# 2026 with the shop's holidays and today's cell; drag over December 15 to
# 17 and press 休業日; move to the next month and back; exit. The three days
# are then holidays in the data file. A shopgen shop of 2,000 jobs whose
# today is 2026-12-14; the program's wall clock stopped there at 09:00 with
# libfaketime (FAKETIME_LIB from ctest). It runs a copy of the program
# folder in t/e2e_calentry/prog of the test program folder; the screenshots
# join the host's in t/e2e/ (calentry-*.png).
# Usage: e2e_calentry.sh BIN_FOLDER TESTBIN_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../host/e2e_prog.sh"
e2e_folders e2e_calentry "$1" "$2"
copy_program "$bin" "$out/prog"
e2e_shop_data

enter_program
source "$here/../host/e2e_lib.sh"
start_display

data_sql "SELECT REC_DT FROM M_CALENDAR WHERE REC_DT BETWEEN '20261215' AND '20261217' AND HOL_FG=1;" \
  | grep -q . && fail "the shop already has a holiday on December 15 to 17"

start_login
eval "$(xdotool getwindowgeometry --shell "$main")"
echo "main window ${WIDTH}x${HEIGHT}"

# The host's bar: 基本情報 is the fifth button (after 操作手順, 受注情報,
# 工順作成, 計画立案); the container's bar below it holds カレンダ second,
# after リソース. The grid lies at (10, 184) to (1270, 714) of the window: a
# title row of 24 pixels, then six rows of 84 and seven columns of 180;
# today (Monday December 14, row 3) is drawn selected.
xdotool mousemove --window "$main" 380 28 click 1
xdotool mousemove --window "$main" 105 85
xdotool click 1
wait_pixel "$main" 300 440 "#cde1f9" || fail "the calendar shows no selected today"
xdotool mousemove --window "$main" 900 128
kept_shot month calentry-month

# December 15 to 17 (columns 2 to 4 of row 3) dragged over, then 休業日.
xdotool mousemove --window "$main" 380 440 mousedown 1
xdotool mousemove --window "$main" 560 440
xdotool mousemove --window "$main" 740 440 mouseup 1
wait_pixel "$main" 700 440 "#cde1f9" || fail "the three days are not selected"
xdotool mousemove --window "$main" 1128 755 click 1
xdotool mousemove --window "$main" 900 128
kept_shot holiday calentry-holiday

# 次月 and back with 前月.
xdotool mousemove --window "$main" 1160 163 click 1
kept_shot next calentry-next
xdotool mousemove --window "$main" 1012 163 click 1
kept_shot back calentry-back

exit_program

rows=$(data_sql "SELECT REC_DT || '|' || HOL_FG FROM M_CALENDAR WHERE REC_DT BETWEEN '20261215' AND '20261217' ORDER BY REC_DT;" | grep '|' || true)
[ "$rows" = "$(printf '20261215|1\n20261216|1\n20261217|1')" ] || fail "the data file holds: $rows"
echo "the company calendar: $keep/calentry-*.png"
