# Libraries the program opens at run time (dlopen) instead of linking to them, so a start that
# does not use them does not load them: their headers at build time, their file by its SONAME.

# The SONAME of the shared library at `path` ("libsqlcipher.so.0") into `var`.
function(merivant_soname var path)
  get_filename_component(real ${path} REALPATH)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${real}
    OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
  if(NOT dump MATCHES "SONAME[ \t]+([^ \t\r\n]+)")
    message(FATAL_ERROR "${real} names no SONAME")
  endif()
  set(${var} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()
