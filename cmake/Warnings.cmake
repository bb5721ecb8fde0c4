# One warning set for every target of ours; the build stays clean under it.
add_library(caseroll_warnings INTERFACE)
target_compile_options(caseroll_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Wunused -Woverloaded-virtual -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
