# Included from bench/CMakeLists.txt: include(${CMAKE_CURRENT_LIST_DIR}/characters.cmake)
if(NOT TARGET benchmark::benchmark_main)
  find_package(benchmark REQUIRED)
endif()

add_executable(plumvale_character_bench "${CMAKE_CURRENT_LIST_DIR}/CharacterBench.cpp")
target_link_libraries(plumvale_character_bench PRIVATE plumvale_game benchmark::benchmark_main)
plumvale_warnings(plumvale_character_bench)

# A house crowded with characters: the frame's logic and the room opening. Measure in a Release build.
add_executable(plumvale_character_room_bench "${CMAKE_CURRENT_LIST_DIR}/CharacterRoomBench.cpp")
target_link_libraries(plumvale_character_room_bench PRIVATE plumvale_game benchmark::benchmark_main)
target_compile_definitions(plumvale_character_room_bench PRIVATE
  PLUMVALE_ASSET_DIR="${PLUMVALE_ASSET_DIR}"
  PLUMVALE_BUILT_ASSETS="${CMAKE_BINARY_DIR}/assets")
foreach(made plumvale_atlases plumvale_skeletons)
  if(TARGET ${made})
    add_dependencies(plumvale_character_room_bench ${made})
  endif()
endforeach()
plumvale_warnings(plumvale_character_room_bench)
