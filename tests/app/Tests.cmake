# The game's command line: scene dump on a fresh data folder, script errors and expectations.
add_test(NAME app.command_line
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/command_line_test.sh $<TARGET_FILE:caseroll>)
set_tests_properties(app.command_line PROPERTIES TIMEOUT 120)
