#!/usr/bin/env bash
# The load graph in the real program under a virtual X display, on a
# shopgen shop of 2,000 planned open jobs: after the login, "各種グラフ"
# shows the graphs' container with "負荷グラフ" as its only screen, which
# loads at its first activation for the month from the day and draws the
# total and the resource grids with their bars and the first resource's
# order lines; a click on the second resource row fills the detail grid
# with that resource's lines; then a period of one day. The pictures stay
# as t/e2e/loadgraph.png (after the click), t/e2e/loadgraph_first.png and
# t/e2e/loadgraph_day.png (the one day) of the test program folder. It runs a copy of the program folder with the graphs' container
# and this graph as the only plug-ins, in t/e2e_loadgraph/prog, the wall
# clock stopped at 2026-12-14 09:00.
# Usage: e2e_loadgraph.sh BIN_FOLDER TESTBIN_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../host/e2e_prog.sh"
e2e_folders e2e_loadgraph "$1" "$2"
copy_program "$bin" "$out/prog" 70graphmenu.qmx
link_modules "$out/prog" "$bin/71loadgraph.qmx"
e2e_shop_data

enter_program
source "$here/../host/e2e_lib.sh"
start_display

start_login

# The bar: the close button, then 各種グラフ, whose first screen is the graph.
xdotool mousemove --window "$main" 120 28 click 1
kept_shot loadgraph_first

# The second resource row (1280 x 800: the resource grid's first row starts
# about 335 pixels down, each row 60 high).
xdotool mousemove --window "$main" 100 425 click 1
kept_shot loadgraph
cmp -s "$out/loadgraph_first.png" "$out/loadgraph.png" && fail "the click on the resource row changed nothing"

# One day, the 14th: the end edit set to the start's day, then 再読込. MC01
# works 08:00-12:00, 13:00-17:00 and the night 20:00-05:00: 17 hours, the
# night past midnight included.
xdotool mousemove --window "$main" 230 140 click --repeat 3 1
press "$main" ctrl+a
type_into "$main" "2026/12/14"
press "$main" Tab
xdotool mousemove --window "$main" 389 139 click 1
kept_shot loadgraph_day
cmp -s "$out/loadgraph.png" "$out/loadgraph_day.png" && fail "the one-day period changed nothing"

exit_program
echo "the load graph: $keep/loadgraph.png"
