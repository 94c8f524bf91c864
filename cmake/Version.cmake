# The program's version: the base version set in CMakeLists.txt (major.minor.release) and, as
# the build part, the number of commits of the source tree's history, so every later commit
# gives a later version; with it the commit's date (the release date of the package and the
# AppStream entry) and its short hash.
#
# Without a history to count (a source tarball, a shallow clone, git missing or refusing) the
# file VERSION at the top of the source tree gives them, as the source package writes it:
# "<version> <commit time, seconds since 1970 UTC> <hash>". Without that file either, the build
# part is 0, the date that of SOURCE_DATE_EPOCH or of the build, and CMake says so.
#
# Run as a script it prints the three:
#   cmake -DMERIVANT_VERSION_BASE=1.0.0 -DMERIVANT_SOURCE=<dir> -P cmake/Version.cmake

# Sets <prefix>_VERSION, <prefix>_EPOCH, <prefix>_COMMIT and <prefix>_ORIGIN ("git", "file" or
# "none"), and <prefix>_DEPENDS: the files of the history that change with a commit.
function(merivant_version base source prefix)
  set(version "")
  set(epoch "")
  set(commit "")
  set(origin none)
  set(depends "")
  set(why "")

  find_program(MERIVANT_GIT git)
  if(MERIVANT_GIT AND EXISTS "${source}/.git")
    # The history of this very tree, not that of a repository it was unpacked into.
    execute_process(COMMAND "${MERIVANT_GIT}" -C "${source}" rev-parse --show-toplevel --absolute-git-dir
                      --is-shallow-repository
      RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REPLACE "\n" ";" out "${out}")
    list(LENGTH out n)
    if(NOT rc EQUAL 0 OR NOT n EQUAL 3)
      string(STRIP "${err}" err)
      set(why "git cannot read the history (${err})")
    else()
      list(GET out 0 top)
      list(GET out 1 gitdir)
      list(GET out 2 shallow)
      file(REAL_PATH "${top}" top)
      file(REAL_PATH "${source}" here)
      if(NOT top STREQUAL here)
        set(why "${source} is not the top of its git tree")
      elseif(shallow STREQUAL "true")
        set(why "a shallow clone does not hold the whole history (git fetch --unshallow fetches it)")
      else()
        execute_process(COMMAND "${MERIVANT_GIT}" -C "${source}" rev-list --count HEAD
          RESULT_VARIABLE rc1 OUTPUT_VARIABLE count ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
        execute_process(COMMAND "${MERIVANT_GIT}" -C "${source}" log -1 --format=%ct:%h HEAD
          RESULT_VARIABLE rc2 OUTPUT_VARIABLE stamp ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(rc1 EQUAL 0 AND rc2 EQUAL 0 AND count MATCHES "^[0-9]+$" AND stamp MATCHES "^([0-9]+):([0-9a-f]+)$")
          set(version "${base}.${count}")
          set(epoch "${CMAKE_MATCH_1}")
          set(commit "${CMAKE_MATCH_2}")
          set(origin git)
          # A commit, checkout or reset moves HEAD and writes its log.
          foreach(f HEAD logs/HEAD)
            if(EXISTS "${gitdir}/${f}")
              list(APPEND depends "${gitdir}/${f}")
            endif()
          endforeach()
        else()
          set(why "git cannot count the commits of HEAD")
        endif()
      endif()
    endif()
  elseif(NOT MERIVANT_GIT)
    set(why "git is not installed")
  else()
    set(why "the source tree has no git history")
  endif()

  if(origin STREQUAL none AND EXISTS "${source}/VERSION")
    file(STRINGS "${source}/VERSION" line LIMIT_COUNT 1)
    if(line MATCHES "^([0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+) ([0-9]+) ([0-9a-f]*)$")
      set(version "${CMAKE_MATCH_1}")
      set(epoch "${CMAKE_MATCH_2}")
      set(commit "${CMAKE_MATCH_3}")
      set(origin file)
      list(APPEND depends "${source}/VERSION")
    else()
      message(WARNING "${source}/VERSION is not \"<a.b.c.d> <seconds> <hash>\": ${line}")
    endif()
  endif()

  if(origin STREQUAL none)
    set(version "${base}.0")
    if(DEFINED ENV{SOURCE_DATE_EPOCH} AND "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
      set(epoch "$ENV{SOURCE_DATE_EPOCH}")
    else()
      string(TIMESTAMP epoch "%s" UTC)
    endif()
    message(WARNING "Version ${version}: ${why}, and there is no VERSION file to take the version from")
  endif()

  set(${prefix}_VERSION "${version}" PARENT_SCOPE)
  set(${prefix}_EPOCH "${epoch}" PARENT_SCOPE)
  set(${prefix}_COMMIT "${commit}" PARENT_SCOPE)
  set(${prefix}_ORIGIN "${origin}" PARENT_SCOPE)
  set(${prefix}_DEPENDS "${depends}" PARENT_SCOPE)
endfunction()

# A moment (seconds since 1970, UTC) in a strftime-like format of string(TIMESTAMP), in UTC.
function(merivant_format_epoch out epoch format)
  set(saved "$ENV{SOURCE_DATE_EPOCH}")
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
  string(TIMESTAMP text "${format}" UTC)
  set(ENV{SOURCE_DATE_EPOCH} "${saved}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  merivant_version("${MERIVANT_VERSION_BASE}" "${MERIVANT_SOURCE}" v)
  merivant_format_epoch(date "${v_EPOCH}" "%Y-%m-%d")
  merivant_format_epoch(rfc "${v_EPOCH}" "%a, %d %b %Y %H:%M:%S +0000")
  message("version=${v_VERSION}\ndate=${date}\nrfc2822=${rfc}\ncommit=${v_COMMIT}\norigin=${v_ORIGIN}")
endif()
