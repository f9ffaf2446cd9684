#!/usr/bin/env bash
# The process table and the work instruction sheet in the real program under
# a virtual X display, on a shopgen shop of 2,000 open jobs planned first by
# the board's allocation and save (shopplanner): after the login, "各種帳票"
# shows the reports' container with "工程表" as its first screen, which
# builds at its first activation for today and the six days after it and
# shows page 1 with the jobs' bars; then "指示書" shows the same period. The
# pictures stay as t/e2e/procrep.png and instrrep.png of the test program
# folder. It runs a copy of the program folder with the reports' container
# and these two reports as the only plug-ins, in t/e2e_schedsheets/prog, the
# wall clock stopped at 2026-12-14 09:00.
# Usage: e2e_schedsheets.sh BIN_FOLDER TESTBIN_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../host/e2e_prog.sh"
e2e_folders e2e_schedsheets "$1" "$2"
copy_program "$bin" "$out/prog" 80reportmenu.qmx
link_modules "$out/prog" "$bin/83procrep.qmx" "$bin/84instrrep.qmx"
e2e_shop_data
# The data file's name relative to the planner's own folder, as the data
# bridge takes it.
planned=$(cd "$testbin" && ./shopplanner "t/e2e_schedsheets/prog/MIRELO.DAT")
echo "$planned"
case $planned in planned\ [1-9]*) ;; *) echo "FAILED: the shop was not planned" >&2; exit 1 ;; esac

enter_program
source "$here/../host/e2e_lib.sh"
start_display

start_login

# The bar: the close button, then 各種帳票, whose first screen is 工程表;
# the container's bar below holds 指示書 second.
xdotool mousemove --window "$main" 120 28 click 1
sleep 6
kept_shot procrep
xdotool mousemove --window "$main" 105 85
xdotool click 1
sleep 6
kept_shot instrrep

exit_program
echo "the schedule sheets: $keep/procrep.png $keep/instrrep.png"
