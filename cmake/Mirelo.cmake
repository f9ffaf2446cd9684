# Helpers that give every module the same link rules and the same place in
# the program folders.

include(${CMAKE_CURRENT_LIST_DIR}/PluginFiles.cmake)

set(MIRELO_EXPORT_DIR ${CMAKE_BINARY_DIR}/exports)
set(MIRELO_RES_DIR ${CMAKE_BINARY_DIR}/qmxres)

# Writes a version script that exports exactly the given symbols and links the
# target with it. Without it template instantiations leak out and the module
# could never be unloaded cleanly.
function(mirelo_exports target)
  set(script ${MIRELO_EXPORT_DIR}/${target}.map)
  list(JOIN ARGN "; " names)
  if(names)
    set(content "{ global: ${names}; local: *; };\n")
  else()
    set(content "{ local: *; };\n")
  endif()
  file(CONFIGURE OUTPUT ${script} CONTENT "${content}")
  target_link_options(${target} PRIVATE "-Wl,--version-script=${script}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})
endfunction()

# Compiles the module's resource source into its qmxres section. The
# generator writes a depfile naming the pictures the source refers to.
function(mirelo_resources target rcfile)
  get_filename_component(rc ${rcfile} ABSOLUTE)
  set(out ${MIRELO_RES_DIR}/${target}_qmxres.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND qmxresgen ${rc} ${out}
    DEPENDS qmxresgen ${rc}
    DEPFILE ${out}.d
    COMMENT "Module resources of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()

function(_mirelo_link_rules target)
  target_link_options(${target} PRIVATE -Wl,--no-undefined)
endfunction()

# A deliverable goes into the program folder and, as a hard link (a copy
# where links are refused), into the test program folder, so that tests load
# the very same file names side by side. The linker replaces its output, so
# the link is made again after every link.
function(_mirelo_place target folder)
  set_property(GLOBAL APPEND PROPERTY MIRELO_MODULES ${target})
  set_target_properties(${target} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${folder}
    RUNTIME_OUTPUT_DIRECTORY ${folder})
  if(folder STREQUAL MIRELO_BIN_DIR OR folder STREQUAL "${MIRELO_BIN_DIR}")
    set_property(GLOBAL APPEND PROPERTY MIRELO_DELIVERABLES ${target})
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND bash -c ". \"$0\" && link_modules \"$1\" \"$2\"" ${CMAKE_SOURCE_DIR}/scripts/progfolder.sh
              ${MIRELO_TESTBIN_DIR} $<TARGET_FILE:${target}>
      VERBATIM)
  endif()
endfunction()

# mirelo_library(name FOLDER bin|testbin SOURCES ... EXPORTS ... [RESOURCES rc])
# A shared library such as valstore.so: file name without the lib prefix.
function(mirelo_library name)
  cmake_parse_arguments(A "" "FOLDER;RESOURCES" "SOURCES;EXPORTS" ${ARGN})
  add_library(${name} SHARED ${A_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".so")
  _mirelo_link_rules(${name})
  mirelo_exports(${name} ${A_EXPORTS} QmxResources)
  if(A_RESOURCES)
    mirelo_resources(${name} ${A_RESOURCES})
  endif()
  _mirelo_place(${name} ${MIRELO_${A_FOLDER}_DIR})
endfunction()

# mirelo_plugin(name FOLDER bin|testbin SOURCES ... [EXPORTS ...] RESOURCES rc)
# A plug-in module; its file name is name.qmx. A deliverable's name is the one
# cmake/PluginFiles.cmake gives it (mirelo_plugin_file), with the sort prefix.
set(MIRELO_PLUGIN_EXPORTS OpenPlugin ClosePlugin ResizePlugin RefreshPlugin GetHandle
    BeforeActive AfterActive Deactivate TabKeyPressed IsParent)
function(mirelo_plugin name)
  cmake_parse_arguments(A "" "FOLDER;RESOURCES" "SOURCES;EXPORTS" ${ARGN})
  if(A_FOLDER STREQUAL "BIN" AND NOT name IN_LIST MIRELO_PLUGIN_FILES)
    message(FATAL_ERROR "plug-in ${name}: a deliverable takes its file name from cmake/PluginFiles.cmake")
  endif()
  add_library(${name} MODULE ${A_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".qmx" AUTOMOC ON)
  _mirelo_link_rules(${name})
  mirelo_exports(${name} ${MIRELO_PLUGIN_EXPORTS} ${A_EXPORTS} QmxResources)
  mirelo_resources(${name} ${A_RESOURCES})
  _mirelo_place(${name} ${MIRELO_${A_FOLDER}_DIR})
endfunction()

# mirelo_program(name FOLDER bin|testbin SOURCES ... [RESOURCES rc])
function(mirelo_program name)
  cmake_parse_arguments(A "" "FOLDER;RESOURCES" "SOURCES" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  if(A_RESOURCES)
    mirelo_resources(${name} ${A_RESOURCES})
  endif()
  _mirelo_place(${name} ${MIRELO_${A_FOLDER}_DIR})
endfunction()

# mirelo_moc_follows_glob(target sources...): a globbed library with AUTOMOC
# must moc a header that the glob newly finds. CMake 3.25 reruns moc only for
# the headers it scanned before, so an existing build folder would link
# without the new moc output; when the list of sources changes, the moc step's
# stamp is removed at configure time, which makes it run again.
function(mirelo_moc_follows_glob target)
  string(SHA1 hash "${ARGN}")
  if(NOT hash STREQUAL "${MIRELO_MOC_SOURCES_${target}}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    set(MIRELO_MOC_SOURCES_${target} ${hash} CACHE INTERNAL "")
  endif()
endfunction()
