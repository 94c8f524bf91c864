# Debian's hardening flags, as dpkg-buildflags gives them with hardening=+all: the stack
# protector, fortified functions with format checks, relro and now, and PIE. The build type
# keeps choosing the optimisation and the debug information (dpkg-buildflags' own -g -O2 are
# left out), and the reproducibility flags are left out too: -ffile-prefix-map would turn
# the source paths that benchmarks and tests take from __FILE__ into relative ones.
find_program(MERIVANT_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT MERIVANT_DPKG_BUILDFLAGS)
  message(FATAL_ERROR "MERIVANT_HARDENING needs dpkg-buildflags (the Debian package dpkg-dev); "
    "install it, or configure with -DMERIVANT_HARDENING=OFF for a build without hardening")
endif()

function(merivant_dpkg_buildflags var flag)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-all"
      "DEB_${flag}_MAINT_STRIP=-g -O2" ${MERIVANT_DPKG_BUILDFLAGS} --get ${flag}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${var} ${flags} PARENT_SCOPE)
endfunction()

merivant_dpkg_buildflags(cppflags CPPFLAGS)
merivant_dpkg_buildflags(cxxflags CXXFLAGS)
merivant_dpkg_buildflags(ldflags LDFLAGS)
string(JOIN " " shown ${cppflags} ${cxxflags} ${ldflags})
message(STATUS "Hardening flags: ${shown} and PIE")
add_compile_options(${cppflags} ${cxxflags})
add_link_options(${ldflags})
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
