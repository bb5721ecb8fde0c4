# The game's #include lines against the layers the build defines.
add_test(NAME LayersHaveNoBackEdge
  COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/check_layers.py ${CMAKE_BINARY_DIR}/layers.txt
          ${CMAKE_SOURCE_DIR}/src)
set_tests_properties(LayersHaveNoBackEdge PROPERTIES PASS_REGULAR_EXPRESSION "^no include against")

# The check itself: models reach low only through their own links (none), so the edge below
# them is the only one reported; transitive and unknown includes pass.
add_test(NAME LayersCheckReportsOnlyTheBackEdge
  COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/check_layers.py
          ${CMAKE_CURRENT_LIST_DIR}/fixture/layers.txt ${CMAKE_CURRENT_LIST_DIR}/fixture/src)
set_tests_properties(LayersCheckReportsOnlyTheBackEdge PROPERTIES PASS_REGULAR_EXPRESSION
  "^mid/models/Model.h:3: fix_models may not include low/Low.h \\(fix_low\\)\n1 include")
