# Included from bench/CMakeLists.txt: include(${CMAKE_CURRENT_LIST_DIR}/world.cmake)
if(NOT TARGET benchmark::benchmark_main)
  find_package(benchmark REQUIRED)
endif()

add_executable(plumvale_world_bench "${CMAKE_CURRENT_LIST_DIR}/WorldBench.cpp")
target_link_libraries(plumvale_world_bench PRIVATE plumvale_game benchmark::benchmark_main)
plumvale_warnings(plumvale_world_bench)
