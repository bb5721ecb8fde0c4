# CASEROLL_SANITIZE=address,undefined builds everything with those sanitizers. A finding stops
# the program (no recovery), so a test that trips one fails.
set(CASEROLL_SANITIZE "" CACHE STRING "Sanitizers to build with, comma-separated (e.g. address,undefined)")
if(CASEROLL_SANITIZE)
  add_compile_options(-fsanitize=${CASEROLL_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${CASEROLL_SANITIZE})
endif()
