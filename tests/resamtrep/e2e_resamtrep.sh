#!/usr/bin/env bash
# The amount table by resource in the real program under a virtual X
# display, on a shopgen shop of 2,000 open jobs with their history: after
# the login, "各種帳票" shows the reports' container with "金額その１" as
# its only screen, which builds at its first activation for the month
# before the day and shows page 1. The picture stays as t/e2e/resamtrep.png
# of the test program folder. It runs a copy of the program folder with the
# reports' container and this report as the only plug-ins, in
# t/e2e_resamtrep/prog, the wall clock stopped at 2026-12-14 09:00.
# Usage: e2e_resamtrep.sh BIN_FOLDER TESTBIN_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../host/e2e_prog.sh"
e2e_folders e2e_resamtrep "$1" "$2"
copy_program "$bin" "$out/prog" 80reportmenu.qmx
link_modules "$out/prog" "$bin/85resamtrep.qmx"
e2e_shop_data

enter_program
source "$here/../host/e2e_lib.sh"
start_display

start_login

# The bar: the close button, then 各種帳票, whose first screen is the report.
xdotool mousemove --window "$main" 120 28 click 1
kept_shot resamtrep

exit_program
echo "the amount table by resource: $keep/resamtrep.png"
