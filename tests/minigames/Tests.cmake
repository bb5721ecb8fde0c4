# Each mini-game played end to end from the Mini-games section by a script of the game binary,
# checking the balance on screen and the inventory file it leaves.
file(GLOB minigame_scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.script)
foreach(script IN LISTS minigame_scripts)
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME minigames.${name}
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_script.sh $<TARGET_FILE:caseroll> ${script})
  set_tests_properties(minigames.${name} PROPERTIES TIMEOUT 120)
endforeach()
