# Program folders beside build/bin: a copy of its deliverables to run from
# elsewhere, and a data file holding a generated shop. Sourced by run.sh
# (--demo) and the end-to-end test scripts.

# copy_program BIN DEST [PLUGIN]: every file of the program folder BIN into
# DEST but a user's files; with PLUGIN, that one plug-in is the only one.
# Files are replaced, never written into: a program still running from DEST
# keeps the modules it has mapped.
copy_program() {
  local f
  for f in "$1"/*; do
    case $(basename "$f") in
      MIRELO.DAT | mirelo.ini | backup) ;;  # a user's files stay where they are
      *.qmx) [ -n "${3:-}" ] && [ "$(basename "$f")" != "$3" ] || cp -p --remove-destination "$f" "$2/" ;;
      *) cp -p --remove-destination "$f" "$2/" ;;
    esac
  done
}

# make_shop_data PROG SHOPGEN JOBS TODAY [SQLFILE...]: PROG/MIRELO.DAT made by
# PROG's mkdata (so with PROG's key) from a shopgen shop of JOBS open jobs
# with its history, whose today is TODAY (yyyymmdd), then the SQL files
# (absolute paths). An existing data file is left alone by mkdata.
make_shop_data() {
  local prog=$1 shopgen=$2 jobs=$3 today=$4 shop status=0
  shift 4
  shop=$(mktemp --suffix=.sql)
  "$shopgen" --jobs "$jobs" --today "$today" >"$shop" &&
    (cd "$prog" && ./mkdata MIRELO.DAT "$shop" "$@") || status=$?
  rm -f "$shop"
  return "$status"
}
