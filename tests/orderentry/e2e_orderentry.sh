#!/usr/bin/env bash
# The order screen in the real program under a virtual X display, driven
# with xdotool: log in, press "受注情報" (the first activation loads the
# order list), click an order (its lines appear), double-click the third
# order's number (it opens for 修正/削除), 取消, type a new order with the
# widest budget, quantity and amount its fields take and one line,
# 部品追加, 保存 (the list shows the amounts whole, orderentry-saved.png),
# exit; the new rows are in the data file. Keys go through press, to the
# window seen active and focused. A
# shopgen shop of 2,000 jobs with its history whose today is 2026-12-14;
# the program's wall clock stopped there with libfaketime (FAKETIME_LIB
# from ctest). It runs a copy of the program folder with this plug-in as the
# only one, in t/e2e_orderentry/prog; the screenshots join the host's in
# t/e2e/ (orderentry-*.png).
# Usage: e2e_orderentry.sh BIN_FOLDER TESTBIN_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../host/e2e_prog.sh"
e2e_folders e2e_orderentry "$1" "$2"
copy_program "$bin" "$out/prog" 20orderentry.qmx
e2e_shop_data

enter_program
source "$here/../host/e2e_lib.sh"
start_display


start_login
pid=$first
eval "$(xdotool getwindowgeometry --shell "$main" | sed -n 's/^WIDTH=/ww=/p; s/^HEIGHT=/wh=/p')"

# The screen's button; the order list's first row, then its second.
xdotool mousemove --window "$main" 120 28 click 1
sleep 2
settled_shot "$out/orderentry-list.png"
xdotool mousemove --window "$main" 200 172 click 1
sleep 1
settled_shot "$out/orderentry-clicked.png"
# A double click on the third order's number (a fixed cell) opens that
# order for 修正/削除: the list greyed with the order marked, its lines
# with the sort mark.
xdotool mousemove --window "$main" 40 186 click --repeat 2 --delay 80 1
sleep 1
xdotool mousemove --window "$main" 700 20
settled_shot "$out/orderentry-open.png"

# 取消 (the last button of the bottom bar), then a click into 受注番号.
xdotool mousemove --window "$main" $((ww - 50)) $((wh - 43)) click 1
sleep 1
xdotool mousemove --window "$main" $((ww - 125)) 92 click 1
typed() { type_into "$main" "$1"; press "$main" Tab; }
typed "E2E-1"
typed "E2E PRODUCT"
typed "270131"
typed "999999999"  # 内作予算: eight digits taken, shown with their separators once left
press "$main" Tab Tab
typed "99999"      # 受注数量: four digits taken
typed "999999999"  # 受注金額: eight
press "$main" Tab
typed "E2E-D1"
typed "E2E PART"
typed "270120"
typed "3"
press "$main" Tab Tab
press "$main" space
sleep 1
settled_shot "$out/orderentry-new.png"
# 保存: the first of the bottom bar's three buttons.
xdotool mousemove --window "$main" $((ww - 50 - 2 * 90)) $((wh - 43)) click 1
sleep 2
settled_shot "$out/orderentry-saved.png"
for f in list clicked open new saved; do cp "$out/orderentry-$f.png" "$keep/orderentry-$f.png"; done

exit_program

[ "$(data_sql "SELECT PR_NM || '|' || PAY_DT || '|' || BUD_CT || '|' || QTY_CT || '|' || AMT_CT FROM T_ORDER
  WHERE ODR_ID = 'E2E-1';")" = "E2E PRODUCT|202701310000|99999999|9999|99999999" ] ||
  fail "the order is not in the data file"
[ "$(data_sql "SELECT PT_NM || '|' || PAY_DT || '|' || QTY_CT FROM T_ODRDETAIL WHERE ODR_ID = 'E2E-1';")" = "E2E PART|202701200000|3" ] ||
  fail "the order line is not in the data file"
echo "the order screen: $keep/orderentry-*.png"
