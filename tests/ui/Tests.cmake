# The ui layer against the real font: every text of every screen fits its box.
if(CASEROLL_BUILD_SDL)
  caseroll_test(ui_tests DIRS ui LIBS caseroll_game caseroll_sdl)

  # Every screen with the larger text, in a window under Xvfb, in both languages.
  add_test(NAME ui.large_text_screenshots
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/large_text_screenshots_test.sh $<TARGET_FILE:caseroll>)
  set_tests_properties(ui.large_text_screenshots PROPERTIES TIMEOUT 180)
endif()
