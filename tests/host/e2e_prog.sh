# What the real-program scripts do before they start the virtual display:
# a copy of the program folder to run, and the login's password. Sourced by
# the scripts' outer part.

# copy_program BIN DEST [PLUGIN]: every file of the program folder BIN into
# DEST but a user's files; with PLUGIN, that one plug-in is the only one.
copy_program() {
  local f
  for f in "$1"/*; do
    case $(basename "$f") in
      MIRELO.DAT | mirelo.ini | backup) ;;  # a user's files stay where they are
      *.qmx) [ -n "${3:-}" ] && [ "$(basename "$f")" != "$3" ] || cp -p "$f" "$2/" ;;
      *) cp -p "$f" "$2/" ;;
    esac
  done
}

# The statement that gives the system's user the password "mirelo" in the
# original encoding, as an old data file holds it.
old_password_sql() {
  echo "UPDATE M_USER SET PASS_WD = '0288B8BEC6A89C84' WHERE USR_ID = '!QUORNSYS!';"
}
