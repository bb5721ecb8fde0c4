# The Inventory section driven through the game binary: cards, the selling window, the file.
add_test(NAME items.inventory_script
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/inventory_script_test.sh $<TARGET_FILE:caseroll>
    ${CASEROLL_CONTENT_DIR})
set_tests_properties(items.inventory_script PROPERTIES TIMEOUT 120)
