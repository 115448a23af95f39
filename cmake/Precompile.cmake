# Precompiled headers for the sanitizer build: nearly every file starts with the standard
# library and the engine's scene and JSON headers (the game's with the room core, the tests'
# with GoogleTest), which cost more to read than many files cost to compile. Each set is built
# once and shared by the libraries or test programs above it. PLUMVALE_PCH=OFF builds without.
# Only where nothing is optimised: g++ 12 takes the standard library's code inlined from a
# precompiled header for ours, and the optimiser's bounds checks then fail the build on
# std::string copies that are fine (they pass when the same headers are read as text). The
# optimised build reads every header as text, so it still checks that each file includes what
# it uses and keeps warnings in our headers errors.
include_guard(GLOBAL)

if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(pch_default ON)
else()
  set(pch_default OFF)
endif()
option(PLUMVALE_PCH "Precompile the headers most files share (sanitizer build)" ${pch_default})

set(PLUMVALE_PCH_ENGINE_HEADERS
  <algorithm> <cmath> <cstdint> <filesystem> <fstream> <functional> <map> <memory> <optional>
  <set> <sstream> <string> <string_view> <vector>
  <glm/glm.hpp>
  <engine/core/Json.h> <engine/core/Log.h> <engine/scene/ComponentRegistry.h>
  <engine/scene/Engine.h> <engine/scene/Node.h> <engine/scene/Scene.h>)
set(PLUMVALE_PCH_GAME_HEADERS
  ${PLUMVALE_PCH_ENGINE_HEADERS}
  <game/world/GameManager.h> <game/world/ObjectBase.h> <game/interaction/DragAndDrop2D.h>)
set(PLUMVALE_PCH_ENGINE_TEST_HEADERS <gtest/gtest.h> ${PLUMVALE_PCH_ENGINE_HEADERS})
set(PLUMVALE_PCH_GAME_TEST_HEADERS <gtest/gtest.h> ${PLUMVALE_PCH_GAME_HEADERS})

# Makes `target` the owner of one shared header set (ENGINE, GAME, ENGINE_TEST or GAME_TEST).
function(plumvale_precompile_owner target set)
  if(PLUMVALE_PCH)
    target_precompile_headers(${target} PRIVATE ${PLUMVALE_PCH_${set}_HEADERS})
  endif()
endfunction()

# Lets each target use the headers `owner` precompiled. The compile options must be the same,
# which plumvale_warnings gives them; a header that does not fit fails the build (-Winvalid-pch).
function(plumvale_precompile_use owner)
  if(PLUMVALE_PCH)
    foreach(target IN LISTS ARGN)
      target_precompile_headers(${target} REUSE_FROM ${owner})
    endforeach()
  endif()
endfunction()

# The engine's modules and the game's layers; the core, the store and the SDL platform
# libraries, below or beside the scene, read their few headers as text.
function(plumvale_precompile_libraries)
  plumvale_precompile_owner(plumvale_engine ENGINE)
  plumvale_precompile_use(plumvale_engine plumvale_input plumvale_audio plumvale_physics plumvale_tween
    plumvale_render plumvale_skeleton plumvale_ui plumvale_engine_components)
  plumvale_precompile_owner(plumvale_game_core GAME)
  plumvale_precompile_use(plumvale_game_core plumvale_game_services plumvale_game_characters
    plumvale_game_objects plumvale_game_creator plumvale_game_scenes plumvale_game)
endfunction()
