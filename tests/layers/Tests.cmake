# The game's #include lines against the layers the build defines.
add_test(NAME LayersHaveNoBackEdge
  COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/check_layers.py ${CMAKE_BINARY_DIR}/layers.txt
          ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/server=caseroll_hub_lib)
set_tests_properties(LayersHaveNoBackEdge PROPERTIES PASS_REGULAR_EXPRESSION "^no include against")

# The check itself: models reach low only through their own links (none), so the edge below
# them is reported; transitive and unknown includes pass. The hub's tree may include its own
# folders and the models, nothing else of src/.
add_test(NAME LayersCheckReportsOnlyTheBackEdges
  COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/check_layers.py
          ${CMAKE_CURRENT_LIST_DIR}/fixture/layers.txt ${CMAKE_CURRENT_LIST_DIR}/fixture/src
          ${CMAKE_CURRENT_LIST_DIR}/fixture/hub=fix_hub)
set_tests_properties(LayersCheckReportsOnlyTheBackEdges PROPERTIES PASS_REGULAR_EXPRESSION
  "^mid/models/Model.h:3: fix_models may not include low/Low.h \\(fix_low\\)\nhub/Hub.cpp:3: fix_hub may not include low/Low.h \\(fix_low\\)\n2 include")
