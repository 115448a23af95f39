# Included from bench/CMakeLists.txt: include(${CMAKE_CURRENT_LIST_DIR}/render.cmake)
if(NOT TARGET benchmark::benchmark_main)
  find_package(benchmark REQUIRED)
endif()

add_executable(plumvale_render_bench "${CMAKE_CURRENT_LIST_DIR}/RenderBench.cpp")
target_link_libraries(plumvale_render_bench PRIVATE plumvale_render plumvale_sdl benchmark::benchmark_main)
plumvale_warnings(plumvale_render_bench)
