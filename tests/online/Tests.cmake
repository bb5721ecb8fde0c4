# The online screens end to end: the game binary, headless, with no hub to reach.
add_test(NAME online.login_without_hub
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/login_without_hub_test.sh $<TARGET_FILE:caseroll>
    ${CMAKE_CURRENT_LIST_DIR}/login_without_hub.script)
set_tests_properties(online.login_without_hub PROPERTIES TIMEOUT 60)
