# What the real-program scripts do before they start the virtual display:
# a copy of the program folder to run (copy_program), a data file of a
# generated shop (make_shop_data), and the login's password. Sourced by the
# scripts first, then e2e_lib.sh.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/progfolder.sh"

# The statement that gives the system's user the password "mirelo" in the
# original encoding, as an old data file holds it.
old_password_sql() {
  echo "UPDATE M_USER SET PASS_WD = '0288B8BEC6A89C84' WHERE USR_ID = '!QUORNSYS!';"
}
