# Opening a case end to end through the game binary: the list, the strip, the prize, the file.
add_test(NAME cases.open_case_script
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/open_case_test.sh $<TARGET_FILE:caseroll> ${CASEROLL_CONTENT_DIR})
set_tests_properties(cases.open_case_script PROPERTIES TIMEOUT 120)
