# The Debian packages built, unpacked and run from outside the build tree.
if(TARGET caseroll-hub AND CASEROLL_BUILD_SDL)
  add_test(NAME packaging.debs
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/package_test.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(packaging.debs PROPERTIES TIMEOUT 300 RUN_SERIAL FALSE)
endif()
