# The ui layer against the real font: every text of every screen fits its box.
if(CASEROLL_BUILD_SDL)
  caseroll_test(ui_tests DIRS ui LIBS caseroll_game caseroll_sdl)
endif()
