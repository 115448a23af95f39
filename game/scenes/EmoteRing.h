#pragma once

namespace engine {
class Node;
}  // namespace engine

// The room's emote view and its ring, under the room's interface canvas, with the view's links to
// the loading overlay, the analytics events and the click sound. The rewarded video that unlocks
// an emote is left to the reward service: connect EmoGroupControl_View::links.showUnlockVideo.
void AddEmoteRing(engine::Node& canvasRoot);
