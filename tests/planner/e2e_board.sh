#!/usr/bin/env bash
# The planning board in the real program under a virtual X display, driven
# with xdotool: log in, press the board's button (it loads the plan), one
# zoom step in on the date header and back (pictures of the lot list and of
# the hour labels), press 割付, ask to exit and answer no (the question names
# the unsaved plan), press 保存 and answer yes, exit; start again,
# log in: the board shows the same plan. A shopgen shop of 2,000 jobs whose today is
# 2026-12-14; the program runs on that day at 10:00 (its wall clock stopped
# there with libfaketime, FAKETIME_LIB from ctest). It runs a copy of the
# program folder in t/e2e_board/prog of the test program folder; the
# screenshots join the host's in t/e2e/ (board-*.png).
# Usage: e2e_board.sh BIN_FOLDER TESTBIN_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../host/e2e_prog.sh"
e2e_folders e2e_board "$1" "$2"
copy_program "$bin" "$out/prog"
e2e_shop_data

enter_program
export FAKETIME="2026-12-14 10:00:00" XDG_CACHE_HOME=$out/cache
source "$here/../host/e2e_lib.sh"
start_display

# The pixels of a piece of the main window (x y w h within it; the window
# lies at $wx, $wy), as a text to compare.
piece() {
  import -window root -crop "$3x$4+$((wx + $1))+$((wy + $2))" rgb:- 2>/dev/null | md5sum
}

# Waits until the piece differs from (change) or equals (same) `before`.
wait_piece() {  # change|same x y w h before
  local mode=$1 before=$6 deadline=$((SECONDS + 120)) now
  while [ $SECONDS -lt $deadline ]; do
    now=$(piece "$2" "$3" "$4" "$5")
    if [ "$mode" = change ] && [ "$now" != "$before" ]; then return 0; fi
    if [ "$mode" = same ] && [ "$now" = "$before" ]; then return 0; fi
    sleep 0.2
  done
  return 1
}

login() {
  start_login
  pid=$first
  eval "$(xdotool getwindowgeometry --shell "$main" | sed -n 's/^X=/wx=/p; s/^Y=/wy=/p')"
}

quit() { exit_program; }

# The board's buttons in the main window: the host's bar is 57 pixels high;
# the board's toolbar buttons sit 8 pixels into its own.
board_top=57
button() { echo "$(($1 + 12)) $((board_top + 8 + 20))"; }  # x of the button's left edge
undo_button=(856 $((board_top + 8)) 65 41)
chart=(303 $((board_top + 57)) 977 440)  # the board's chart: headers, rows and the first days

plan="SELECT ODR_ID || ' ' || DRW_ID || ' ' || CNT_ID || ' ' || MNF_ID || ' ' || DTL_ID || ' ' ||
  IFNULL(RES_ID, '-') || ' ' || IFNULL(ST_TM, '-') || ' ' || IFNULL(ED_TM, '-') FROM T_MNFINFO WHERE RLT_FG = 0
  ORDER BY ODR_ID, DRW_ID, CNT_ID, MNF_ID, DTL_ID;"
# Jobs of the board (released jobs of unfinished order lines) without a place.
unplaced="SELECT COUNT(*) FROM T_MNFINFO A, T_ODRDETAIL B WHERE B.STS_FG < 2 AND A.ODR_ID = B.ODR_ID
  AND A.DRW_ID = B.DRW_ID AND A.RLT_FG = 0 AND IFNULL(A.RES_ID, '') = '';"
data_sql "$plan" >"$out/plan-before.txt"
unplaced_before=$(data_sql "$unplaced")

# The host's bar: a button per plug-in of its group in file order, 65
# pixels apart after the close button's 81; before the board come the
# guide, order entry and routing (10..30).
before_board=$(ls -1 *.qmx | grep -c -E '^[0-3][0-9]' || true)
board_button=$((81 + 7 + 65 * before_board + 30))

# Presses the board's button and takes the picture once the board stands
# where the first screen (the guide) was: the board loads the plan before it
# shows, which a slow build takes longer for than a screenshot settles.
show_board() {
  local before
  before=$(piece "${undo_button[@]}")
  xdotool mousemove --window "$main" "$board_button" 28 click 1
  wait_piece change "${undo_button[@]}" "$before" || fail "the board did not show"
  settled_shot "$1"
}

login
show_board "$out/board-loaded.png"
undo_off=$(piece "${undo_button[@]}")
# The lot list beside the chart: each lot's number over its name.
convert "$out/board-loaded.png" -crop "300x260+$wx+$((wy + chart[1]))" +repage "$out/board-list.png"

# A left click on the date header is one zoom step in (96 pixels a day),
# where the hour labels must stand apart; a right click goes back.
header=(${chart[0]} ${chart[1]} ${chart[2]} 64)
zoom_header() {  # mouse button
  local before
  before=$(piece "${header[@]}")
  xdotool mousemove --window "$main" $((chart[0] + 160)) $((chart[1] + 20)) click "$1"
  wait_piece change "${header[@]}" "$before" || fail "the date header did not zoom"
}
zoom_header 1
settled_shot "$out/board-zoom1.png"
convert "$out/board-zoom1.png" -crop "${chart[2]}x64+$((wx + chart[0]))+$((wy + chart[1]))" +repage \
  "$out/board-zoom1-header.png"
zoom_header 3

xdotool mousemove --window "$main" $(button 112) click 1
wait_piece change "${undo_button[@]}" "$undo_off" || fail "アンドゥ did not come on after 割付"
settled_shot "$out/board-allocated.png"
# Lots the run could not place come in one information message, shown by
# the time the program is idle again.
wait_idle || fail "the program stayed busy after 割付"
if message=$(wait_window "$pid" "情報" 2); then
  settled_shot "$out/board-allocation-message.png"
  press "$message" Return
fi

# 終了 before the plan is saved: the question names the unsaved plan;
# Escape answers no, and the program stays.
xdotool mousemove --window "$main" 40 28 click 1
question=$(wait_window "$pid" "確認" 30) || fail "no exit question"
settled_shot "$out/board-exit-unsaved.png"
press "$question" Escape
deadline=$((SECONDS + 30))
while xwininfo -id "$question" 2>/dev/null | grep -q IsViewable; do
  [ $SECONDS -lt $deadline ] || fail "the exit question stayed"
  sleep 0.2
done
kill -0 "$pid" || fail "the program ended on no"

xdotool mousemove --window "$main" $(button 56) click 1
question=$(wait_window "$pid" "確認" 30) || fail "no save question"
settled_shot "$out/board-save-question.png"
press "$question" Return
wait_piece same "${undo_button[@]}" "$undo_off" || fail "the board did not reload after the save"
settled_shot "$out/board-saved.png"
data_sql "$plan" >"$out/plan-saved.txt"
unplaced_after=$(data_sql "$unplaced")
[ "$unplaced_after" -lt "$unplaced_before" ] || fail "割付 and 保存 placed nothing ($unplaced_before unplaced jobs)"
cmp -s "$out/plan-before.txt" "$out/plan-saved.txt" && fail "the save changed nothing"
saved_chart=$(piece "${chart[@]}")
quit
[ -z "$(ls -A "$out/cache/mirelo" 2>/dev/null)" ] || fail "the undo folder stayed after the exit"

login
show_board "$out/board-restart.png"
restart_chart=$(piece "${chart[@]}")
quit
data_sql "$plan" >"$out/plan-restart.txt"
cmp -s "$out/plan-saved.txt" "$out/plan-restart.txt" || fail "the plan changed without a save"
[ "$saved_chart" = "$restart_chart" ] || fail "the board after the restart shows another plan"
cp "$out"/board-*.png "$keep/"
echo "board: $unplaced_before jobs without a place before 割付, $unplaced_after after the save; the same plan after the restart; screenshots board-*.png in $keep"
