# The online screens end to end: the game binary, headless, with no hub to reach.
add_test(NAME online.login_without_hub
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/login_without_hub_test.sh $<TARGET_FILE:caseroll>
    ${CMAKE_CURRENT_LIST_DIR}/login_without_hub.script)
set_tests_properties(online.login_without_hub PROPERTIES TIMEOUT 60)

# With the hub service in the build, the online tests also run against the real hub.
if(TARGET caseroll-hub AND TARGET game_tests)
  target_compile_definitions(game_tests PRIVATE CASEROLL_HUB_BINARY="$<TARGET_FILE:caseroll-hub>")
  add_dependencies(game_tests caseroll-hub)
endif()
