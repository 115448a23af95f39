#pragma once

namespace engine {

class Node;
class Scene;

// An interface over whatever the scene shows, for a window or a headless screenshot: a panel with a
// title, a paged scroll view of three cards with page dots, a round button with a label that turns
// to the next card, and a progress bar. Sprites are made in memory. Text needs a font backend
// (InstallSdlFonts in the game). Returns the canvas's node.
Node* BuildInterfaceDemo(Scene& scene);

}  // namespace engine
