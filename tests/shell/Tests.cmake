# Settings changed on a first launch and found applied after a restart on the same data.
add_test(NAME shell.settings_restart
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/settings_restart_test.sh $<TARGET_FILE:caseroll>)
set_tests_properties(shell.settings_restart PROPERTIES TIMEOUT 120)

# The daily reward and a promo code end to end: the game binary, headless, against the real hub.
if(TARGET caseroll-hub AND CASEROLL_BUILD_SDL)
  add_test(NAME shell.rewards_with_hub
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/rewards_test.sh $<TARGET_FILE:caseroll>
      $<TARGET_FILE:caseroll-hub> ${CMAKE_CURRENT_LIST_DIR})
  set_tests_properties(shell.rewards_with_hub PROPERTIES TIMEOUT 120)
endif()

# The skin inspection in a window against the real hub, from the prize panel and the inventory.
if(TARGET caseroll-hub AND CASEROLL_BUILD_SDL)
  add_test(NAME shell.inspect_screenshots
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/inspect_screenshots_test.sh $<TARGET_FILE:caseroll>
      $<TARGET_FILE:caseroll-hub> ${CMAKE_CURRENT_LIST_DIR})
  set_tests_properties(shell.inspect_screenshots PROPERTIES TIMEOUT 120)
endif()
# Rewarded videos end to end against the real hub, in a window under Xvfb.
if(TARGET caseroll-hub AND CASEROLL_BUILD_SDL)
  add_test(NAME shell.ads_with_hub
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/ads_test.sh $<TARGET_FILE:caseroll>
      $<TARGET_FILE:caseroll-hub> ${CASEROLL_CONTENT_DIR})
  set_tests_properties(shell.ads_with_hub PROPERTIES TIMEOUT 180)
endif()
