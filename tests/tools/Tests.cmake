# The art generator: pictures and sounds from content/.
if(TARGET artgen_core)
  caseroll_test(artgen_tests DIRS tools LIBS artgen_core caseroll_model3d)
endif()
