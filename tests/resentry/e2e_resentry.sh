#!/usr/bin/env bash
# The resource screen in the real program under a virtual X display, driven
# with xdotool: log in, press "基本情報" and in its bar "リソース": the list
# of the shop's resources in their colours; double-click the resource used
# by started orders (its history and frames); create a resource (the
# widest charge its field takes, seven digits, left with Tab) with two
# frames and save it (its rows then stand in the data file); press 削除 on
# the resource of the started orders: the question lists them, answered
# no; open the created resource (its history shows the charge whole,
# resentry-charge.png), delete it and answer yes: it is gone from the list
# and the data file; exit. Keys go through press, to the window seen active
# and focused. A shopgen shop of 2,000 jobs whose today
# is 2026-12-14; the program's wall clock stopped there at 09:00 with
# libfaketime (FAKETIME_LIB from ctest). It runs a copy of the program
# folder in t/e2e_resentry/prog of the test program folder; the screenshots
# join the host's in t/e2e/ (resentry-*.png).
# Usage: e2e_resentry.sh BIN_FOLDER TESTBIN_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../host/e2e_prog.sh"
e2e_folders e2e_resentry "$1" "$2"
copy_program "$bin" "$out/prog"
e2e_shop_data

enter_program
source "$here/../host/e2e_lib.sh"
start_display

sql() { data_sql "$1" | grep -v '^ok$' || true; }
# The list shows 23 rows without scrolling: of the resources among them,
# the one used by the fewest started orders, at least two (the question
# lists every one of them, and the box grows with its lines).
row_of() {
  sql "SELECT COUNT(*) FROM M_RESOURCE WHERE DISP_ID < (SELECT DISP_ID FROM M_RESOURCE WHERE RES_ID = '$1')
    OR (DISP_ID = (SELECT DISP_ID FROM M_RESOURCE WHERE RES_ID = '$1') AND RES_ID <= '$1');"
}
used=$(sql "SELECT M.RES_ID FROM T_MNFINFO M JOIN T_ORDER O ON O.ODR_ID = M.ODR_ID WHERE O.STS_FG > 0
  AND M.RES_ID IN (SELECT RES_ID FROM M_RESOURCE ORDER BY DISP_ID, RES_ID LIMIT 23)
  GROUP BY M.RES_ID HAVING COUNT(DISTINCT O.ODR_ID) > 1 ORDER BY COUNT(DISTINCT O.ODR_ID), M.RES_ID LIMIT 1;")
[ -n "$used" ] || fail "no resource of the shop is used by a started order"
used_row=$(row_of "$used")
used_orders=$(sql "SELECT COUNT(*) FROM T_ORDER WHERE STS_FG > 0 AND ODR_ID IN
  (SELECT ODR_ID FROM T_MNFINFO WHERE RES_ID = '$used');")
count=$(sql "SELECT COUNT(*) FROM M_RESOURCE;")
echo "resources: $count; $used (row $used_row) used by $used_orders started orders"
dump() {
  sql "SELECT COUNT(*) FROM M_RESOURCE; SELECT COUNT(*) FROM T_ORDER; SELECT COUNT(*) FROM T_MNFINFO;
    SELECT COUNT(*) FROM T_MNFINFO WHERE RES_ID IS NOT NULL; SELECT COUNT(*) FROM T_MNFDATA;"
}

start_login
eval "$(xdotool getwindowgeometry --shell "$main")"
echo "main window ${WIDTH}x${HEIGHT}"

# The screen's places in the window: the container's panel starts at y 112;
# the list's first row at y 180, rows of 24 pixels, the names at x 130.
list_x=130 row_h=24
row_y() { echo $((156 + row_h * $1)); }
click() { xdotool mousemove --window "$main" "$1" "$2" click 1; }
dclick() { xdotool mousemove --window "$main" "$1" "$2" click --repeat 2 --delay 80 1; }
typed() {  # x, y, text of letters and digits: the field clicked, emptied and typed into
  click "$1" "$2"
  press "$main" ctrl+a BackSpace
  type_into "$main" "$3"
}
shot() {  # name
  xdotool mousemove --window "$main" 1200 790
  sleep 0.5
  kept_shot "$1" "resentry-$1"
}
# The question of the deletion, answered; a picture of it when named.
answer() {  # yes|no, picture name or ""
  local q
  q=$(wait_window "$first" "確認" 30) || fail "no question before the deletion"
  if [ -n "$2" ]; then
    sleep 0.5
    kept_shot "$2" "resentry-$2"
  fi
  if [ "$1" = yes ]; then press "$q" Return; else press "$q" Escape; fi
  for _ in $(seq 50); do
    xdotool search --onlyvisible --pid "$first" --name "確認" >/dev/null 2>&1 || break
    sleep 0.2
  done
}

# 基本情報, then リソース, the first button of its bar.
click 380 28
click 35 85
sleep 2
shot list
[ -n "${PROBE:-}" ] && exit 0

# The resource of the started orders: its history rows and frames.
dclick $list_x "$(row_y "$used_row")"
sleep 1
click 1100 359  # its first history row, copied into the inputs
sleep 1
shot modify
click 990 201  # back in the resource inputs: their buttons

# 削除 on it: the question lists its orders; answered no, nothing changes.
before=$(dump)
click 1151 265
answer no question
sleep 1
[ "$(dump)" = "$before" ] || fail "the answer no changed the data file"
[ -n "${PROBE2:-}" ] && exit 0

# A new resource with two basic frames, saved.
click 1231 265  # 取消: new-resource mode
sleep 1
typed 843 177 "E2E01"
typed 990 201 "e2e"
# The charge field keeps seven of the digits typed; left with Tab: shown
# and stored whole.
typed 875 307 "99999999"
press "$main" Tab
typed 1020 307 "G"
for frame in "0800 1200" "1300 1700"; do
  set -- $frame
  typed 768 509 "$1"
  typed 1068 509 "$2"
  click 991 534
  sleep 0.5
done
shot new
click 1071 265
sleep 2
shot saved
[ "$(sql "SELECT RES_ID || '|' || DISP_ID FROM M_RESOURCE WHERE RES_ID = 'E2E01';")" = "E2E01|$((count + 1))" ] ||
  fail "E2E01 is not stored"
[ "$(sql "SELECT RES_CG || '|' || TTL_ID FROM M_RESDETAIL WHERE RES_ID = 'E2E01';")" = "9999999|G" ] ||
  fail "the history row of E2E01 is not stored"
[ "$(sql "SELECT GROUP_CONCAT(ST_TM || '+' || OPE_LN, ' ') FROM (SELECT * FROM M_RESFRAME WHERE RES_ID = 'E2E01'
  ORDER BY ST_TM);")" = "202512140800+240 202512141300+240" ] || fail "the frames of E2E01 are not stored"
[ "$(sql "SELECT COUNT(*) FROM M_RESGRPDETAIL WHERE RES_ID = 'E2E01' AND RESGRP_ID = 'E2E01';")" = 1 ] ||
  fail "E2E01 has no group of its own"
[ -n "${PROBE3:-}" ] && exit 0

# The saved resource stands current at the foot of the scrolled list:
# opened and deleted, answered yes.
dclick $list_x 708
sleep 1
[ "$(window_pixel "$main" 620 156)" = "#ff0000" ] || fail "E2E01 is not open for modification"
shot charge
click 990 201
click 1151 265
answer yes ""
sleep 2
shot deleted
[ "$(sql "SELECT COUNT(*) FROM M_RESOURCE WHERE RES_ID = 'E2E01';")" = 0 ] || fail "E2E01 is still stored"
[ "$(sql "SELECT COUNT(*) FROM M_RESOURCE;")" = "$count" ] || fail "another resource went with E2E01"
[ "$(sql "SELECT COUNT(*) FROM M_RESGROUP WHERE RESGRP_ID = 'E2E01';")" = 0 ] || fail "the group E2E01 is left"
[ "$(sql "SELECT COUNT(*) FROM M_RESDETAIL WHERE RES_ID = 'E2E01';")" = 0 ] || fail "the history of E2E01 is left"

exit_program
[ "$(dump)" = "$before" ] || fail "the data file does not hold what it held before E2E01"
echo "the resource screen: $keep/resentry-*.png"
