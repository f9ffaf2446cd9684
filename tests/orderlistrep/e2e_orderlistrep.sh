#!/usr/bin/env bash
# The order list in the real program under a virtual X display, on a
# shopgen shop of 2,000 open jobs with their history: after the login,
# "各種帳票" shows the reports' container with "受注一覧" as its first
# screen (before the amount table by order), built at its first activation
# for the orders of the latest entry day. The picture stays as
# t/e2e/orderlistrep.png of the test program folder. It runs a copy of the
# program folder with the reports' container and the two reports as the
# only plug-ins, in t/e2e_orderlistrep/prog, the wall clock stopped at
# 2026-12-14 09:00.
# Usage: e2e_orderlistrep.sh BIN_FOLDER TESTBIN_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../host/e2e_prog.sh"
e2e_folders e2e_orderlistrep "$1" "$2"
copy_program "$bin" "$out/prog" 80reportmenu.qmx
link_modules "$out/prog" "$bin/81orderlistrep.qmx" "$bin/86ordamtrep.qmx"
e2e_shop_data

enter_program
source "$here/../host/e2e_lib.sh"
start_display

start_login

# The bar: the close button, then 各種帳票, whose first screen is the list.
xdotool mousemove --window "$main" 120 28 click 1
kept_shot orderlistrep

exit_program
echo "the order list: $keep/orderlistrep.png"
