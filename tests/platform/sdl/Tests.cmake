# The window back end end to end: every menu section on screen, under Xvfb.
add_test(NAME sdl.section_screenshots
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/screenshots_test.sh $<TARGET_FILE:caseroll>
    ${CMAKE_CURRENT_LIST_DIR}/sections.script)
set_tests_properties(sdl.section_screenshots PROPERTIES TIMEOUT 120)
