# The Inventory section driven through the game binary: cards, the selling window, the file.
add_test(NAME items.inventory_script
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/inventory_script_test.sh $<TARGET_FILE:caseroll>
    ${CASEROLL_CONTENT_DIR})
set_tests_properties(items.inventory_script PROPERTIES TIMEOUT 120)
if(CASEROLL_BUILD_SDL)
  # The game killed mid-roll in a window and started again.
  add_test(NAME items.crash_restart_script
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/crash_restart_test.sh $<TARGET_FILE:caseroll>
      ${CASEROLL_CONTENT_DIR} ${CMAKE_SOURCE_DIR}/tests/minigames)
  set_tests_properties(items.crash_restart_script PROPERTIES TIMEOUT 180)
endif()
