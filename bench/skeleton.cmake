# Included from bench/CMakeLists.txt: include(${CMAKE_CURRENT_LIST_DIR}/skeleton.cmake)
if(NOT TARGET benchmark::benchmark_main)
  find_package(benchmark REQUIRED)
endif()

add_executable(plumvale_skeleton_bench "${CMAKE_CURRENT_LIST_DIR}/SkeletonBench.cpp")
target_link_libraries(plumvale_skeleton_bench PRIVATE plumvale_skeleton benchmark::benchmark_main)
plumvale_warnings(plumvale_skeleton_bench)
