# Our own targets treat warnings as errors; third-party headers come in as SYSTEM includes.
function(plumvale_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
    -Wunused -Woverloaded-virtual -Wformat=2 -Wimplicit-fallthrough)
  if(PLUMVALE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # g++ 12's -O3 inlining reports copies and frees inside the standard library that are not there
  # (-Wrestrict in std::string, -Wuse-after-free in std::vector); the release build keeps them as
  # warnings, never errors.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Wno-error=restrict;-Wno-error=use-after-free>)
  endif()
endfunction()
