# Run by `cmake --install`: writes the menu entry with Exec set to the launcher's installed path,
# then installs it into share/applications. MERIVANT_DESKTOP_IN and MERIVANT_DESKTOP_OUT are set by
# the install code before this script.

# The Exec key's own quoting (a path with a space or a reserved character is quoted, and ", `, $
# and \ inside the quotes are escaped), then the escaping of every string value (\ doubled) and of
# field codes (% doubled).
set(exec "${CMAKE_INSTALL_PREFIX}/bin/merivant")
if(exec MATCHES "[\n\r]")
  message(FATAL_ERROR "The install prefix holds a line break; a menu entry cannot start ${exec}")
endif()
if(exec MATCHES "[ \t\"'\\\\><~|&;$*?#()`]")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "\"" "\\\"" exec "${exec}")
  string(REPLACE "`" "\\`" exec "${exec}")
  string(REPLACE "$" "\\$" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")

set(MERIVANT_EXEC "${exec}")
configure_file("${MERIVANT_DESKTOP_IN}" "${MERIVANT_DESKTOP_OUT}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE FILES "${MERIVANT_DESKTOP_OUT}")
