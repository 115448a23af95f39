# Included from bench/CMakeLists.txt: include(${CMAKE_CURRENT_LIST_DIR}/creator.cmake)
# "Customize" with a full roster: opening it, the creator's tab change and a random look.
if(NOT TARGET benchmark::benchmark_main)
  find_package(benchmark REQUIRED)
endif()

add_executable(plumvale_creator_bench "${CMAKE_CURRENT_LIST_DIR}/CreatorBench.cpp")
target_link_libraries(plumvale_creator_bench PRIVATE plumvale_game benchmark::benchmark_main)
target_compile_definitions(plumvale_creator_bench PRIVATE
  PLUMVALE_ASSET_DIR="${PLUMVALE_ASSET_DIR}"
  PLUMVALE_BUILT_ASSETS="${CMAKE_BINARY_DIR}/assets")
foreach(made plumvale_atlases plumvale_skeletons)
  if(TARGET ${made})
    add_dependencies(plumvale_creator_bench ${made})
  endif()
endforeach()
plumvale_warnings(plumvale_creator_bench)
