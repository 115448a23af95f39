# Included from bench/CMakeLists.txt: include(${CMAKE_CURRENT_LIST_DIR}/save.cmake)
if(NOT TARGET benchmark::benchmark_main)
  find_package(benchmark REQUIRED)
endif()

add_executable(plumvale_save_bench "${CMAKE_CURRENT_LIST_DIR}/SaveBench.cpp")
target_link_libraries(plumvale_save_bench PRIVATE plumvale_save benchmark::benchmark_main)
plumvale_warnings(plumvale_save_bench)
