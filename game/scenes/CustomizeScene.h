#pragma once

namespace engine {
class Node;
class Scene;
}  // namespace engine

// "Customize": the roster of the player's characters with the creator over it.
void BuildCustomizeScene(engine::Scene& scene);

// A room's contact list and cast: the contacts button on `roomUI` opens the list of the player's
// characters and the neighbours, and a tap calls one in or sends it away. The panel goes on
// `canvasRoot`, above the room's buttons.
void AddRoomCast(engine::Scene& scene, engine::Node& canvasRoot, engine::Node& roomUI, float edge, float buttonSize);

// The created character the player is looking at in the open room (nearest the middle of the
// view), or -1: whom the room's Customize button opens the creator on.
int CharacterInView(engine::Scene& scene);
