# Included from bench/CMakeLists.txt: include(${CMAKE_CURRENT_LIST_DIR}/ui.cmake)
if(NOT TARGET benchmark::benchmark_main)
  find_package(benchmark REQUIRED)
endif()

add_executable(plumvale_ui_bench "${CMAKE_CURRENT_LIST_DIR}/UiBench.cpp")
target_link_libraries(plumvale_ui_bench PRIVATE plumvale_ui plumvale_ui_sdl benchmark::benchmark_main)
target_compile_definitions(plumvale_ui_bench PRIVATE PLUMVALE_ASSET_DIR="${PLUMVALE_ASSET_DIR}")
plumvale_warnings(plumvale_ui_bench)
