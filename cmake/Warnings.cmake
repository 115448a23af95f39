# Our own targets treat warnings as errors; third-party headers come in as SYSTEM includes.
function(plumvale_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
    -Wunused -Woverloaded-virtual -Wformat=2 -Wimplicit-fallthrough)
  if(PLUMVALE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
