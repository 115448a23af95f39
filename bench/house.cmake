# Included from bench/CMakeLists.txt: include(${CMAKE_CURRENT_LIST_DIR}/house.cmake)
# The first house's frames and its touch routing, on the shipped content and the atlases the build
# makes. Measure in a Release build.
if(NOT TARGET benchmark::benchmark_main)
  find_package(benchmark REQUIRED)
endif()

add_executable(plumvale_house_bench "${CMAKE_CURRENT_LIST_DIR}/HouseBench.cpp")
target_link_libraries(plumvale_house_bench PRIVATE plumvale_game plumvale_render benchmark::benchmark_main)
target_compile_definitions(plumvale_house_bench PRIVATE
  PLUMVALE_ASSET_DIR="${PLUMVALE_ASSET_DIR}"
  PLUMVALE_BUILT_ASSETS="${CMAKE_BINARY_DIR}/assets")
if(TARGET plumvale_atlases)
  add_dependencies(plumvale_house_bench plumvale_atlases)
endif()
plumvale_warnings(plumvale_house_bench)
