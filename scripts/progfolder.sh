# Program folders beside build/bin: a copy of its deliverables to run from
# elsewhere, and a data file holding a generated shop. Sourced by run.sh
# (--demo), the end-to-end test scripts and the build (link_modules puts the
# modules into the test program folder).

# copy_program BIN DEST [PLUGIN]: every file of the program folder BIN into
# DEST but a user's files; with PLUGIN, that one plug-in is the only one.
# Files are replaced, never written into: a program still running from DEST
# keeps the modules it has mapped.
copy_program() {
  local f
  for f in "$1"/*; do
    case $(basename "$f") in
      MIRELO.DAT | mirelo.ini | backup) ;;  # a user's files stay where they are
      *.qmx) [ -n "${3:-}" ] && [ "$(basename "$f")" != "$3" ] || link_modules "$2" "$f" ;;
      *) if [ -x "$f" ]; then link_modules "$2" "$f"; else cp -p --remove-destination "$f" "$2/"; fi ;;
    esac
  done
}

# link_modules DEST FILE...: a hard link of each file where the file system
# allows one, else a copy. The build replaces its outputs rather than writing into them, so a
# link keeps the module it was made from; with a debug build's modules, copies
# of the folder for every test would take gigabytes.
link_modules() {
  local dest=$1 f
  shift
  for f in "$@"; do
    cp -pl --remove-destination "$f" "$dest/" 2>/dev/null || cp -p --remove-destination "$f" "$dest/"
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
