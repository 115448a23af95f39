# Precompiled headers for the test programs: nearly every test file starts with GoogleTest, the
# standard library and the engine's scene and JSON headers, which cost more to read than many
# tests cost to compile. Two headers are built once per build and shared: one for the engine's
# programs, one (adding the room core) for the game's. PLUMVALE_PCH=OFF builds without them, to
# check that every file still includes what it uses.
# Only where nothing is optimised (the sanitizer build): g++ 12 takes the standard library's code
# inlined from a precompiled header for ours, and the optimiser's bounds checks then fail the
# build on std::string copies that are fine (they pass when the same headers are read as text).
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(pch_default ON)
else()
  set(pch_default OFF)
endif()
option(PLUMVALE_PCH "Precompile the headers the test programs share" ${pch_default})

set(PLUMVALE_PCH_ENGINE_HEADERS
  <gtest/gtest.h>
  <algorithm> <cmath> <cstdint> <filesystem> <fstream> <functional> <map> <memory> <optional>
  <set> <sstream> <string> <string_view> <vector>
  <glm/glm.hpp>
  <engine/core/Json.h> <engine/core/Log.h> <engine/scene/ComponentRegistry.h>
  <engine/scene/Engine.h> <engine/scene/Node.h> <engine/scene/Scene.h>)
set(PLUMVALE_PCH_GAME_HEADERS
  ${PLUMVALE_PCH_ENGINE_HEADERS}
  <game/world/GameManager.h> <game/world/ObjectBase.h> <game/interaction/DragAndDrop2D.h>)

# Makes `target` the owner of one shared header set (ENGINE or GAME).
function(plumvale_precompile_owner target set)
  if(PLUMVALE_PCH)
    target_precompile_headers(${target} PRIVATE ${PLUMVALE_PCH_${set}_HEADERS})
  endif()
endfunction()

# Lets `target` use the headers `owner` precompiled. The compile options must be the same, which
# plumvale_warnings gives every test program.
function(plumvale_precompile_use target owner)
  if(PLUMVALE_PCH)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  endif()
endfunction()
