# ui_discover_tests(target [gtest_discover_tests options...]): CTest learns a
# test program's cases from its listing (--gtest_list_tests, through the
# test launcher), made when the program is linked: the build lists programs
# side by side, where CTest would list them one after another before its
# first test, and a program rebuilt is listed again. A listing that fails
# fails the build and removes the program, so the next build lists it again.
# The listing's limit only ends a hang, as a test's does (scripts/test.sh):
# on a busy machine a start that takes seconds makes the build slower, never
# red.
include(GoogleTest)
function(ui_discover_tests target)
  if(TARGET ui-test-launcher)
    add_dependencies(${target} ui-test-launcher)
  endif()
  gtest_discover_tests(${target} ${ARGN} DISCOVERY_MODE POST_BUILD DISCOVERY_TIMEOUT 600)
endfunction()
