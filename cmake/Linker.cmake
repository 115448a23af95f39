# Linking the test programs is a large part of a build, above all with the sanitizers: use lld
# where it works, else gold, else the system's default linker. PLUMVALE_LINKER picks one by hand
# ("default" keeps the compiler's own choice).
include(CheckLinkerFlag)

set(PLUMVALE_LINKER "" CACHE STRING "Linker for -fuse-ld= (lld, gold, default); empty: the fastest that works")
if(PLUMVALE_LINKER STREQUAL "")
  foreach(candidate lld gold)
    check_linker_flag(CXX "-fuse-ld=${candidate}" PLUMVALE_HAVE_LD_${candidate})
    if(PLUMVALE_HAVE_LD_${candidate})
      set(PLUMVALE_LINKER_USED ${candidate})
      break()
    endif()
  endforeach()
elseif(NOT PLUMVALE_LINKER STREQUAL "default")
  set(PLUMVALE_LINKER_USED ${PLUMVALE_LINKER})
endif()
if(PLUMVALE_LINKER_USED)
  add_link_options(-fuse-ld=${PLUMVALE_LINKER_USED})
  message(STATUS "Linking with ${PLUMVALE_LINKER_USED}")
endif()
