#pragma once

namespace engine {
class Engine;
class JsonWriter;
}  // namespace engine

// State of the world as the scenario runner prints it. Each writes members into an object the
// caller has started.

// "room": the open room's key, "records": its record dictionary in the saved form ("" and {} when
// no room is open).
void WriteRoomDump(engine::Engine& engine, engine::JsonWriter& w);
// "objects": every live world object of the loaded scenes, in scene order; "parent" is the object
// it hangs under in the scene.
void WriteObjectsDump(engine::Engine& engine, engine::JsonWriter& w);
// The open room of this engine reports all its objects loaded.
bool IsOpenRoomLoaded(engine::Engine& engine);
