include(GoogleTest)
find_package(GTest REQUIRED)

set(MERIVANT_TEST_TMP ${CMAKE_BINARY_DIR}/testtmp)
file(MAKE_DIRECTORY ${MERIVANT_TEST_TMP})
# The order of the whole-suite runs; a failure there is replayed with
# `<suite> --gtest_shuffle --gtest_random_seed=<seed>`.
set(MERIVANT_TEST_SHUFFLE_SEED 4957 CACHE STRING "gtest_random_seed of the <suite>.whole_shuffled tests")

# merivant_test_suite(<name> LIBS <libs...> SOURCES <files...> [LABELS <labels...>] [GUI | GUIAPP])
# One executable per library; every test case becomes a CTest test running in its own process,
# whose main (tests/support) points HOME, XDG_* and TMPDIR at a fresh folder. <name>.whole_shuffled
# also runs every case in one process, in a shuffled order, so state one case leaves behind
# shows in another. GUIAPP runs the tests under a QGuiApplication (QtGui without widgets), GUI
# under a QApplication.
function(merivant_test_suite name)
  cmake_parse_arguments(T "GUI;GUIAPP" "" "LIBS;SOURCES;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_compile_options(${name} PRIVATE ${MERIVANT_DRIVER_CODE_OPTIONS})
  if(T_GUI)
    target_link_libraries(${name} PRIVATE test_support_gui)
  elseif(T_GUIAPP)
    target_link_libraries(${name} PRIVATE test_support_img)
  else()
    target_link_libraries(${name} PRIVATE test_support)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest)
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  # The environment (offscreen, C.UTF-8, TZ=UTC, the private home) and the sanitizer
  # options are set by the test mains themselves (tests/support).
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 120
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${T_LABELS}" TIMEOUT 300)
  # Its own private home like every test process, so it may run beside the single cases.
  add_test(NAME ${name}.whole_shuffled
    COMMAND ${name} --gtest_shuffle --gtest_random_seed=${MERIVANT_TEST_SHUFFLE_SEED})
  # COST: about the seconds a test takes on two cores. A fresh build has no timings of its own,
  # and ctest starts the costliest tests first, so the run does not end on a long one alone.
  set_tests_properties(${name}.whole_shuffled PROPERTIES LABELS "${T_LABELS};whole" TIMEOUT 900 COST 30)
endfunction()
