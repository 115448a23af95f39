# Included from bench/CMakeLists.txt: include(${CMAKE_CURRENT_LIST_DIR}/characters.cmake)
if(NOT TARGET benchmark::benchmark_main)
  find_package(benchmark REQUIRED)
endif()

add_executable(plumvale_character_bench "${CMAKE_CURRENT_LIST_DIR}/CharacterBench.cpp")
target_link_libraries(plumvale_character_bench PRIVATE plumvale_game benchmark::benchmark_main)
plumvale_warnings(plumvale_character_bench)
