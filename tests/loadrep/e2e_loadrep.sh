#!/usr/bin/env bash
# The load accumulation table in the real program under a virtual X
# display, on a shopgen shop of 2,000 open jobs with their history, planned
# once by the engine at 2026-12-14 08:30 (loadrep_planshop): after the
# login, "各種帳票" shows the reports' container with "山積表" as its only
# screen, which builds at its first activation for December to March with
# every resource selected and shows page 1. The picture stays as
# t/e2e/loadrep.png of the test program folder. It runs a copy of the
# program folder with the reports' container and this report as the only
# plug-ins, in t/e2e_loadrep/prog, the wall clock stopped at 2026-12-14
# 09:00.
# Usage: e2e_loadrep.sh BIN_FOLDER TESTBIN_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

source "$here/../host/e2e_prog.sh"
e2e_folders e2e_loadrep "$1" "$2"
copy_program "$bin" "$out/prog" 80reportmenu.qmx
link_modules "$out/prog" "$bin/82loadrep.qmx"
e2e_shop_data
# The helper opens a data file by its path from its own folder.
"$testbin/loadrep_planshop" t/e2e_loadrep/prog/MIRELO.DAT 202612140830

enter_program
source "$here/../host/e2e_lib.sh"
start_display

start_login

# The bar: the close button, then 各種帳票, whose first screen is the table.
xdotool mousemove --window "$main" 120 28 click 1
kept_shot loadrep

exit_program
echo "the load accumulation table: $keep/loadrep.png"
