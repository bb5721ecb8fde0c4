# One warning set for every target of ours; the build stays clean under it.
add_library(caseroll_warnings INTERFACE)
target_compile_options(caseroll_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Wunused -Woverloaded-virtual -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
# Clang's -Wdouble-promotion also flags every float passed to a double parameter (the money and
# percent formatters take double), which is exact; GCC keeps the check for float arithmetic.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  target_compile_options(caseroll_warnings INTERFACE -Wno-double-promotion)
endif()
# CI builds with warnings as errors, so a new warning fails there rather than piling up.
option(CASEROLL_WERROR "Treat compiler warnings as errors" OFF)
if(CASEROLL_WERROR)
  target_compile_options(caseroll_warnings INTERFACE -Werror)
endif()
