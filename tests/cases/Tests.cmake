# Opening a case end to end through the game binary: the list, the strip, the prize, the file.
add_test(NAME cases.open_case_script
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/open_case_test.sh $<TARGET_FILE:caseroll> ${CASEROLL_CONTENT_DIR})
set_tests_properties(cases.open_case_script PROPERTIES TIMEOUT 120)
if(CASEROLL_BUILD_SDL)
  # The same screens drawn in a window.
  add_test(NAME cases.roll_screenshots
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/roll_screenshots_test.sh $<TARGET_FILE:caseroll>)
  set_tests_properties(cases.roll_screenshots PROPERTIES TIMEOUT 120)
endif()
