#pragma once

namespace engine {
class Node;
}  // namespace engine

// The room's emote view and its ring, under the room's interface canvas, with the view's links to
// the loading overlay, the analytics events, the click sound and the reward call (the gift panel)
// that unlocks an emote marked "ads".
void AddEmoteRing(engine::Node& canvasRoot);
