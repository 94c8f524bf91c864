# Removes what the last `cmake --install` of this build put in place: every file listed in
# install_manifest.txt (one path a line, blanks included), then each folder left empty by that,
# up to the folder that holds them all (the prefix), which stays. Run by the target uninstall:
#   cmake --build build --target uninstall
# (with the DESTDIR the install had, for a staged one)
# or as cmake -DMERIVANT_MANIFEST=<build>/install_manifest.txt -P cmake/Uninstall.cmake

if(NOT EXISTS "${MERIVANT_MANIFEST}")
  message(FATAL_ERROR "Nothing to remove: ${MERIVANT_MANIFEST} does not exist (it is written by cmake --install)")
endif()
file(STRINGS "${MERIVANT_MANIFEST}" listed)
# The manifest names the files without the DESTDIR of a staged install: the same DESTDIR is
# given to the removal.
set(files "")
foreach(f IN LISTS listed)
  list(APPEND files "$ENV{DESTDIR}${f}")
endforeach()

# The folder that holds every installed file.
set(top "")
foreach(f IN LISTS files)
  get_filename_component(dir "${f}" DIRECTORY)
  if(top STREQUAL "")
    set(top "${dir}")
  endif()
  string(FIND "${dir}/" "${top}/" at)
  while(NOT at EQUAL 0 AND NOT top STREQUAL "/")
    get_filename_component(top "${top}" DIRECTORY)
    string(FIND "${dir}/" "${top}/" at)
  endwhile()
endforeach()

set(folders "")
set(failed "")
foreach(f IN LISTS files)
  if(IS_SYMLINK "${f}" OR EXISTS "${f}")
    if(IS_DIRECTORY "${f}" AND NOT IS_SYMLINK "${f}")
      continue()
    endif()
    file(REMOVE "${f}")
    if(IS_SYMLINK "${f}" OR EXISTS "${f}")
      list(APPEND failed "${f}")
    else()
      message(STATUS "Removed ${f}")
    endif()
  endif()
  get_filename_component(dir "${f}" DIRECTORY)
  list(APPEND folders "${dir}")
endforeach()

# Deepest first, each parent after its children; only empty folders go.
list(REMOVE_DUPLICATES folders)
set(pending ${folders})
while(pending)
  list(SORT pending ORDER DESCENDING)
  list(POP_FRONT pending dir)
  if(dir STREQUAL top OR NOT IS_DIRECTORY "${dir}")
    continue()
  endif()
  string(FIND "${dir}/" "${top}/" at)
  if(NOT at EQUAL 0)
    continue()
  endif()
  # rmdir removes a folder only when it is empty.
  execute_process(COMMAND rmdir -- "${dir}" RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(rc EQUAL 0)
    message(STATUS "Removed the empty folder ${dir}")
    get_filename_component(parent "${dir}" DIRECTORY)
    list(APPEND pending "${parent}")
    list(REMOVE_DUPLICATES pending)
  endif()
endwhile()

if(failed)
  string(REPLACE ";" "\n  " failed "${failed}")
  message(FATAL_ERROR "Could not remove:\n  ${failed}")
endif()
