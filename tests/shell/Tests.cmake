# Settings changed on a first launch and found applied after a restart on the same data.
add_test(NAME shell.settings_restart
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/settings_restart_test.sh $<TARGET_FILE:caseroll>)
set_tests_properties(shell.settings_restart PROPERTIES TIMEOUT 120)
