#!/usr/bin/env bash
# The resource screen in the real program under a virtual X display, driven
# with xdotool: log in, press "基本情報" and in its bar "リソース": the list
# of the shop's resources in their colours; double-click the resource used
# by the most started orders (its history and frames); create a resource
# with two frames and save it (its rows then stand in the data file); press
# 削除 on the resource of the started orders: the question lists them,
# answered no; delete the created resource and answer yes: it is gone from
# the list and the data file; exit. A shopgen shop of 2,000 jobs whose today
# is 2026-12-14; the program's wall clock stopped there at 09:00 with
# libfaketime (FAKETIME_LIB from ctest). It runs a copy of the program
# folder in t/e2e_resentry/prog of the test program folder; the screenshots
# join the host's in t/e2e/ (resentry-*.png).
# Usage: e2e_resentry.sh BIN_FOLDER TESTBIN_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

bin=$(cd "$1" && pwd)
testbin=$(cd "$2" && pwd)
out=$testbin/t/e2e_resentry
keep=$testbin/t/e2e
rm -rf "$out"
mkdir -p "$out/prog" "$keep"
source "$here/../host/e2e_prog.sh"
copy_program "$bin" "$out/prog"
old_password_sql >"$out/password.sql"
make_shop_data "$out/prog" "$testbin/shopgen" 2000 20261214 "$out/password.sql"

cd "$out/prog"
export QT_QPA_PLATFORM=xcb LANG=C.UTF-8 LC_ALL=C.UTF-8
export FAKETIME="2026-12-14 09:00:00" DONT_FAKE_MONOTONIC=1
export LSAN_OPTIONS="suppressions=$here/../host/lsan_xcb.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
key=$(sed -n 's/^DatabasePassword=//p' mirelo.conf)
source "$here/../host/e2e_lib.sh"
start_display

sql() { printf "PRAGMA key='%s';\n%s\n" "$key" "$1" | sqlcipher MIRELO.DAT | grep -v '^ok$' || true; }
# The resource used by the most started orders, and its row in the list.
used=$(sql "SELECT M.RES_ID FROM T_MNFINFO M JOIN T_ORDER O ON O.ODR_ID = M.ODR_ID WHERE O.STS_FG > 0
  GROUP BY M.RES_ID ORDER BY COUNT(DISTINCT O.ODR_ID) DESC, M.RES_ID LIMIT 1;")
[ -n "$used" ] || fail "no resource of the shop is used by a started order"
row_of() {
  sql "SELECT COUNT(*) FROM M_RESOURCE WHERE DISP_ID < (SELECT DISP_ID FROM M_RESOURCE WHERE RES_ID = '$1')
    OR (DISP_ID = (SELECT DISP_ID FROM M_RESOURCE WHERE RES_ID = '$1') AND RES_ID <= '$1');"
}
used_row=$(row_of "$used")
count=$(sql "SELECT COUNT(*) FROM M_RESOURCE;")
echo "resources: $count; $used (row $used_row) used by started orders"

LD_PRELOAD=$FAKETIME_LIB ./mirelo &
first=$!
started+=("$first")
login=$(wait_window "$first" "ログイン") || fail "no login window"
timeout 10 xdotool windowfocus --sync "$login"
xdotool type --delay 20 "mirelo"
press "$login" Return space
main=$(wait_window "$first" "Mirelo (") || fail "no main window after the login"
eval "$(xdotool getwindowgeometry --shell "$main")"
echo "main window ${WIDTH}x${HEIGHT}"

# The screen's places in the window (the container's panel starts at y 110).
list_x=200 list_y0=${LIST_Y0:-148} row_h=${ROW_H:-24}
row_y() { echo $((list_y0 + row_h * $1)); }
click() { xdotool mousemove --window "$main" "$1" "$2" click 1; }
dclick() { xdotool mousemove --window "$main" "$1" "$2" click --repeat 2 --delay 80 1; }

# 基本情報, then リソース, the first button of its bar.
click 380 28
click 35 85
sleep 2
xdotool mousemove --window "$main" 1200 760
settled_shot "$out/list.png"
cp "$out/list.png" "$keep/resentry-list.png"
[ -n "${PROBE:-}" ] && exit 0

dclick $list_x "$(row_y "$used_row")"
sleep 1
settled_shot "$out/modify.png"
cp "$out/modify.png" "$keep/resentry-modify.png"
