#!/usr/bin/env bash
# The amount table by order in the real program under a virtual X display,
# on a shopgen shop of 2,000 open jobs with their history: after the login,
# "各種帳票" shows the reports' container with "金額その２" as its only
# screen, built at its first activation; then the latest-actual box off,
# every status down and 再読込 build it for every order, and page 1 shows
# their amounts. The picture stays as t/e2e/ordamtrep.png of the test
# program folder. It runs a copy of the program folder with the reports'
# container and this report as the only plug-ins, in t/e2e_ordamtrep/prog,
# the wall clock stopped at 2026-12-14 09:00.
# Usage: e2e_ordamtrep.sh BIN_FOLDER TESTBIN_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../host/e2e_prog.sh"
e2e_folders e2e_ordamtrep "$1" "$2"
copy_program "$bin" "$out/prog" 80reportmenu.qmx
link_modules "$out/prog" "$bin/86ordamtrep.qmx"
e2e_shop_data

enter_program
source "$here/../host/e2e_lib.sh"
start_display

start_login

# The bar: the close button, then 各種帳票, whose first screen is the report.
xdotool mousemove --window "$main" 120 28 click 1
settled_shot "$out/ordamtrep-first.png"
# The form starts 120 pixels below the window's top: the box, "未着手",
# "仕掛中" ("完了" is down already), then 再読込.
xdotool mousemove --window "$main" 30 428 click 1
wait_idle
xdotool mousemove --window "$main" 52 554 click 1
wait_idle
xdotool mousemove --window "$main" 128 554 click 1
wait_idle
xdotool mousemove --window "$main" 216 588 click 1
kept_shot ordamtrep

exit_program
echo "the amount table by order: $keep/ordamtrep.png"
