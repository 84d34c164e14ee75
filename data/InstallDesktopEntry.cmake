# Installs the menu entry with Exec= naming the installed program by its full path, so that
# a desktop starts it even when its folder is not on PATH (as ~/.local/bin is not until the
# next login). Run at install time, where CMAKE_INSTALL_PREFIX is the prefix given then.
# Expects SOURCE, BINDIR, DATADIR, PROGRAM and STAGED (where the entry is written first).
set(program "${BINDIR}/${PROGRAM}")
if(NOT IS_ABSOLUTE "${program}")
  set(program "${CMAKE_INSTALL_PREFIX}/${program}")
endif()
# An argument with a space or a reserved character is quoted, and inside the quotes ",
# `, $ and \ are escaped; a desktop file's own escaping then doubles each backslash.
if(program MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" program "${program}")
  string(REPLACE "\\" "\\\\" program "${program}")
  set(program "\"${program}\"")
endif()
file(READ "${SOURCE}" entry)
string(REGEX REPLACE "\nExec=[^\n]*" "\nExec=${program}" entry "${entry}")
get_filename_component(name "${SOURCE}" NAME)
file(WRITE "${STAGED}" "${entry}")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${DATADIR}/applications" TYPE FILE
     RENAME "${name}" FILES "${STAGED}")
