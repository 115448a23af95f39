# Included from bench/CMakeLists.txt: include(${CMAKE_CURRENT_LIST_DIR}/physics.cmake)
# Physics steps and queries, and tween steps. Measure in a Release build.
if(NOT TARGET benchmark::benchmark_main)
  find_package(benchmark REQUIRED)
endif()

add_executable(plumvale_physics_bench
  "${CMAKE_CURRENT_LIST_DIR}/PhysicsBench.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/TweenBench.cpp")
target_link_libraries(plumvale_physics_bench PRIVATE plumvale_physics plumvale_tween benchmark::benchmark_main)
plumvale_warnings(plumvale_physics_bench)
