#!/usr/bin/env bash
# The amount graph by resource in the real program under a virtual X
# display, on a shopgen shop of 2,000 open jobs with their history: after
# the login, "各種グラフ" shows the graphs' container with "金額その１" as
# its only screen, which loads at its first activation for the month before
# the day and draws its three grids; a click on the first group row fills
# the resource grid with that group's resources. The pictures stay as
# t/e2e/resamtgraph.png (after the click) and t/e2e/resamtgraph_first.png
# of the test program folder. It runs a copy of the program folder with the
# graphs' container and this graph as the only plug-ins, in
# t/e2e_resamtgraph/prog, the wall clock stopped at 2026-12-14 09:00.
# Usage: e2e_resamtgraph.sh BIN_FOLDER TESTBIN_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../host/e2e_prog.sh"
e2e_folders e2e_resamtgraph "$1" "$2"
copy_program "$bin" "$out/prog" 70graphmenu.qmx
link_modules "$out/prog" "$bin/72resamtgraph.qmx"
e2e_shop_data

enter_program
source "$here/../host/e2e_lib.sh"
start_display

start_login

# The bar: the close button, then 各種グラフ, whose first screen is the graph.
xdotool mousemove --window "$main" 120 28 click 1
kept_shot resamtgraph_first

# The first group row of the total grid (1280 x 800: the total grid starts
# 180 pixels down, its header 32 high, the total row 60).
xdotool mousemove --window "$main" 400 300 click 1
kept_shot resamtgraph
cmp -s "$out/resamtgraph_first.png" "$out/resamtgraph.png" && fail "the click on the group row changed nothing"

exit_program
echo "the amount graph by resource: $keep/resamtgraph.png"
