#!/usr/bin/env bash
# The amount graph by order in the real program under a virtual X display,
# on a shopgen shop of 2,000 open jobs with their history: after the login,
# "各種グラフ" shows the graphs' container with "金額その２" as its only
# screen, which lists every order with a line at its first activation and
# shows the first one's grids; a word typed into the search field and Enter
# twice (to the reload button, which it presses) lists the orders that hold
# it. The pictures stay as t/e2e/ordamtgraph_first.png and
# t/e2e/ordamtgraph.png (after the search) of the test program folder. It
# runs a copy of the program folder with the graphs' container and this
# graph as the only plug-ins, in t/e2e_ordamtgraph/prog, the wall clock
# stopped at 2026-12-14 09:00.
# Usage: e2e_ordamtgraph.sh BIN_FOLDER TESTBIN_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../host/e2e_prog.sh"
e2e_folders e2e_ordamtgraph "$1" "$2"
copy_program "$bin" "$out/prog" 70graphmenu.qmx
link_modules "$out/prog" "$bin/73ordamtgraph.qmx"
e2e_shop_data

enter_program
source "$here/../host/e2e_lib.sh"
start_display

start_login

# The bar: the close button, then 各種グラフ, whose first screen is the graph.
xdotool mousemove --window "$main" 120 28 click 1
kept_shot ordamtgraph_first

# The search field (1280 x 800: the form starts 114 pixels down), a part of
# the order numbers, Enter to the reload button and Enter on it.
xdotool mousemove --window "$main" 100 152 click 1
type_into "$main" "0001"
press "$main" Return
press "$main" Return
kept_shot ordamtgraph
cmp -s "$out/ordamtgraph_first.png" "$out/ordamtgraph.png" && fail "the search changed nothing"

exit_program
echo "the amount graph by order: $keep/ordamtgraph.png"
