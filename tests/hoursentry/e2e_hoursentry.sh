#!/usr/bin/env bash
# The operating hours per date in the real program under a virtual X
# display, driven with xdotool: log in, press "基本情報" and in its bar
# "稼動時間": December 2026 with the shop's holidays and per-date resources;
# select December 15, then also 16, and the first two resources; the hints
# of a day and of a resource, and the day hints switched off and on; add a
# frame from 20:00 to 21:00, 保存, exit. The data file then holds the two
# date rows and the frames of both resources on both days. A shopgen shop
# of 2,000 jobs whose today is 2026-12-14; the program's wall clock stopped
# there at 09:00 with libfaketime (FAKETIME_LIB from ctest). It runs a copy
# of the program folder in t/e2e_hoursentry/prog of the test program
# folder; the screenshots join the host's in t/e2e/ (hoursentry-*.png).
# Usage: e2e_hoursentry.sh BIN_FOLDER TESTBIN_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../host/e2e_prog.sh"
e2e_folders e2e_hoursentry "$1" "$2"
copy_program "$bin" "$out/prog"
e2e_shop_data

enter_program
source "$here/../host/e2e_lib.sh"
start_display

# The first two resources of the list, LT01 and LT02, have per-date frames
# on both days already, none from 20:00.
[ "$(data_sql "SELECT RES_ID FROM M_RESOURCE ORDER BY DISP_ID LIMIT 2;" | grep -v '^ok$' | tr '\n' ' ')" = "LT01 LT02 " ] ||
  fail "the shop's first resources are not LT01 and LT02"
data_sql "SELECT ST_TM FROM M_RESCALDETAIL WHERE HOL_DT IN ('20261215', '20261216') AND RES_ID IN ('LT01', 'LT02')
  AND ST_TM LIKE '%2000';" |
  grep -q 2000 && fail "the shop already has a frame from 20:00"

start_login
eval "$(xdotool getwindowgeometry --shell "$main")"
echo "main window ${WIDTH}x${HEIGHT}"

xdotool mousemove --window "$main" 380 28 click 1
xdotool mousemove --window "$main" 170 85
xdotool click 1
kept_shot month hoursentry-month

# December 15 alone, then also 16 (rows of 16 pixels from 227), then the
# first two resources (rows of 28 from 162 in the middle grid).
xdotool mousemove --window "$main" 200 451 click 1
kept_shot oneday hoursentry-oneday
xdotool mousemove --window "$main" 200 467 click 1
wait_idle
xdotool mousemove --window "$main" 720 162 click 1
wait_idle
xdotool mousemove --window "$main" 720 190 click 1
kept_shot selected hoursentry-selected

# The hints: December 12 (a holiday with per-date frames and a remark) and
# the third resource; then the day hints switched off (情報表示 above the
# days) and on again. A hint is a window of its own, shown after the mouse
# has rested: waited for, and gone before the next one.
hint_windows() {  # count, failure: waits (up to 60 seconds) until the program shows that many windows
  local deadline=$((SECONDS + 60))
  until [ "$(xdotool search --onlyvisible --pid "$first" | wc -l)" = "$1" ]; do
    [ $SECONDS -lt $deadline ] || fail "$2"
    sleep 0.2
  done
}
hint_windows 1 "a window besides the main one before the hints"
xdotool mousemove --window "$main" 200 400 mousemove --window "$main" 200 403
hint_windows 2 "no hint of the day"
kept_shot dayhint hoursentry-dayhint
xdotool mousemove --window "$main" 1000 500
hint_windows 1 "the hint of the day stays"
xdotool mousemove --window "$main" 720 215 mousemove --window "$main" 720 218
hint_windows 2 "no hint of the resource"
kept_shot reshint hoursentry-reshint
xdotool mousemove --window "$main" 541 182 click 1
xdotool mousemove --window "$main" 200 400 mousemove --window "$main" 200 403
sleep 1.5
kept_shot nohint hoursentry-nohint
xdotool mousemove --window "$main" 541 182 click 1
wait_idle

# Their frames (08:00, 13:00 and 17:30 in the shop) get one from 20:00 to
# 21:00: typed in the start and end fields, then 追加.
xdotool mousemove --window "$main" 986 149 click 1
press "$main" ctrl+a
type_into "$main" "2000"
xdotool mousemove --window "$main" 1156 149 click 1
press "$main" ctrl+a
type_into "$main" "2100"
xdotool mousemove --window "$main" 973 177 click 1
kept_shot frame hoursentry-frame

# 保存: the days stay selected, the month shown again.
xdotool mousemove --window "$main" 1059 761 click 1
kept_shot saved hoursentry-saved

exit_program

# Both resources on both days: the three frames they had and the new one;
# the two date rows with the remark they had.
frames=$(data_sql "SELECT RES_ID || '|' || HOL_DT || '|' || ST_TM || '|' || DN_FG || '|' || OPE_LN FROM M_RESCALDETAIL
  WHERE HOL_DT IN ('20261215', '20261216') AND RES_ID IN ('LT01', 'LT02') ORDER BY RES_ID, HOL_DT, ST_TM;" |
  grep '|' || true)
want=""
for r in LT01 LT02; do
  for d in 20261215 20261216; do
    want+="$r|$d|${d}0800|0|240"$'\n'"$r|$d|${d}1300|0|240"$'\n'"$r|$d|${d}1730|0|120"$'\n'"$r|$d|${d}2000|0|60"$'\n'
  done
done
[ "$frames" = "${want%$'\n'}" ] || fail "the data file holds: $frames"
dates=$(data_sql "SELECT HOL_DT || '|' || REMARK || '|' || UD_FNC FROM M_RESCALENDAR WHERE HOL_DT IN ('20261215', '20261216')
  ORDER BY HOL_DT;" | grep '|' || true)
[ "$dates" = "$(printf '20261215|残業|TFrmMain::InsertData\n20261216|残業|TFrmMain::InsertData')" ] ||
  fail "the date rows are: $dates"
echo "the operating hours per date: $keep/hoursentry-*.png"
