#!/usr/bin/env bash
# The routing screen in the real program under a virtual X display, driven
# with xdotool: log in, press "工順作成" (the second button of the bar): the
# order lines of a shopgen shop of 2,000 jobs and the step matrix of the
# current line; type a search word, press 検索, click the second line of the
# result; double-click the first line (all its jobs have a group; the pane
# names it and counts the groups), switch
# to 工程追加, add a step with a group of the list and a per-part time of 1
# hour, 保存: its jobs are in the data file and the screen is back in browse
# mode. The program's wall clock is stopped at 2026-12-14 09:00 with
# libfaketime (FAKETIME_LIB from ctest). It runs a copy of the program
# folder in t/e2e_routemaker/prog of the test program folder; the
# screenshots join the host's in t/e2e/ (routemaker-*.png).
# Usage: e2e_routemaker.sh BIN_FOLDER TESTBIN_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../host/e2e_prog.sh"
e2e_folders e2e_routemaker "$1" "$2"
copy_program "$bin" "$out/prog" 30routemaker.qmx
e2e_shop_data

enter_program
source "$here/../host/e2e_lib.sh"
start_display

start_login

# The bar: the close button, then 工順作成 (the only plug-in of the copy). The screen
# lies under the bar (57 px); its list's first data row (the current line,
# drawn selected) 28 px under the list's header.
xdotool mousemove --window "$main" 120 28 click 1
list_x=40
row1_y=$((57 + 54 + 28 + 22))
row2_y=$((row1_y + 28))
wait_pixel "$main" "$list_x" "$row1_y" "#cde1f9" || { settled_shot "$out/routemaker-failed.png"; fail "the list shows no current line"; }
xdotool mousemove --window "$main" 700 20
kept_shot routemaker-list

# A search word: the lines of the product EZ-857.
xdotool mousemove --window "$main" 100 $((57 + 35)) click 1
type_into "$main" "EZ-857"
press "$main" Return Return
xdotool mousemove --window "$main" 700 20
kept_shot routemaker-search

# The second line of the result becomes current and shows its routing.
xdotool mousemove --window "$main" "$list_x" "$row2_y" click 1
wait_pixel "$main" "$list_x" "$row2_y" "#cde1f9" || fail "the second line is not current"
xdotool mousemove --window "$main" 700 20
kept_shot routemaker-line

# Editing that line: the pane opens under the matrix (modify mode: the line
# has jobs), headed by the line's order and drawing, the group count under
# its list. Positions on the 1280 x 800 window: the right panel from x 552,
# the radios at y 539, the heading at 562, the group list from y 573.
line_jobs="SELECT COUNT(*) FROM T_MNFINFO WHERE ODR_ID = '2604-0001' AND DRW_ID = 'BR-99445-C';"
before=$(data_sql "$line_jobs")
xdotool mousemove --window "$main" "$list_x" "$row1_y" click --repeat 2 --delay 80 1
xdotool mousemove --window "$main" 700 20
kept_shot routemaker-edit
xdotool mousemove --window "$main" 590 539 click 1
wait_idle
xdotool mousemove --window "$main" 600 587 click 1
xdotool mousemove --window "$main" 818 611 click 1
type_into "$main" "1"
xdotool mousemove --window "$main" 750 707 click 1
xdotool mousemove --window "$main" 700 20
kept_shot routemaker-append
# パターン追加 opens the chooser over the screen; Escape closes it, no walk.
xdotool mousemove --window "$main" 981 706 click 1
chooser=$(wait_window "$first" "加工工順パターン選択" 30) || fail "no pattern chooser"
kept_shot routemaker-patterns
press "$chooser" Escape
xdotool mousemove --window "$main" 1172 539 click 1
xdotool mousemove --window "$main" 700 20
kept_shot routemaker-saved

exit_program
after=$(data_sql "$line_jobs")
[ "$after" -gt "$before" ] || fail "the new step is not in the data file ($before jobs, then $after)"
[ "$(data_sql "SELECT COUNT(*) FROM T_MNFINFO WHERE ODR_ID = '2604-0001' AND DRW_ID = 'BR-99445-C' AND MNF_TM = 60 AND MNF_ID = (SELECT MAX(MNF_ID) FROM T_MNFINFO WHERE ODR_ID = '2604-0001' AND DRW_ID = 'BR-99445-C');")" -ge 1 ] ||
  fail "the new last step does not take 60 minutes"
echo "the routing screen: $keep/routemaker-*.png"
