# What the real-program scripts do before they start the virtual display:
# a copy of the program folder to run (copy_program), a data file of a
# generated shop (make_shop_data), and the login's password. Sourced by the
# scripts first, then e2e_lib.sh.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/progfolder.sh"
e2e_host=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# The statement that gives the system's user the password "mirelo" in the
# original encoding, as an old data file holds it.
old_password_sql() {
  echo "UPDATE M_USER SET PASS_WD = '0288B8BEC6A89C84' WHERE USR_ID = '!QUORNSYS!';"
}

# e2e_folders NAME BIN TESTBIN: bin and testbin made absolute; out is
# TESTBIN/t/NAME, emptied, with prog/ in it; keep is t/e2e, the kept pictures.
e2e_folders() {
  bin=$(cd "$2" && pwd)
  testbin=$(cd "$3" && pwd)
  out=$testbin/t/$1
  keep=$testbin/t/e2e
  rm -rf "$out"
  mkdir -p "$out/prog" "$keep"
}

# e2e_shop_data: out/prog/MIRELO.DAT of a shopgen shop of 2,000 open jobs
# whose today is 2026-12-14, the login's password "mirelo".
e2e_shop_data() {
  old_password_sql >"$out/password.sql"
  make_shop_data "$out/prog" "$testbin/shopgen" 2000 20261214 "$out/password.sql"
}

# enter_program: into out/prog with the program's environment: xcb, UTF-8, the
# clock stopped at 2026-12-14 09:00, the system libraries' own leaks left out.
enter_program() {
  cd "$out/prog"
  export QT_QPA_PLATFORM=xcb LANG=C.UTF-8 LC_ALL=C.UTF-8
  export FAKETIME="2026-12-14 09:00:00" DONT_FAKE_MONOTONIC=1
  export LSAN_OPTIONS="suppressions=$e2e_host/lsan_xcb.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
}

# data_sql SQL: the statements run on MIRELO.DAT of the current folder, with
# the key of its mirelo.conf and the data file's 4 KiB pages.
data_sql() {
  printf "PRAGMA key='%s';\nPRAGMA cipher_page_size = 4096;\n%s\n" \
    "$(sed -n 's/^DatabasePassword=//p' mirelo.conf)" "$1" | sqlcipher MIRELO.DAT
}
