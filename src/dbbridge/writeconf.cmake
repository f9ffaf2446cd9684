# Writes mirelo.conf into each of FOLDERS where it is absent. The file is
# made empty and private first, so its content is never readable by others,
# and it is renamed into place without replacing a file written meanwhile.
string(REPLACE "|" ";" FOLDERS "${FOLDERS}")
foreach(folder IN LISTS FOLDERS)
  set(conf "${folder}/mirelo.conf")
  if(EXISTS "${conf}")
    continue()
  endif()
  set(temp "${conf}.new")
  file(WRITE "${temp}" "")
  file(CHMOD "${temp}" PERMISSIONS OWNER_READ OWNER_WRITE)
  file(APPEND "${temp}" "DatabaseUser=MIRELO\nDatabasePassword=VOXBEN\n")
  file(RENAME "${temp}" "${conf}" NO_REPLACE RESULT result)
  file(REMOVE "${temp}")
endforeach()
