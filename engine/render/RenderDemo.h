#pragma once

namespace engine {

class Node;
class Scene;

// A small room that shows what the renderer does, for a window or a headless screenshot: coloured
// sprites made in memory, a box whose contents are clipped by its mask, a sorting group drawn as
// one piece, a flipped and a turned arrow, a warm global light and a looping particle fountain.
// Adds a main camera at (0, 0, -20) and returns the room's root node.
Node* BuildRenderDemoScene(Scene& scene);

}  // namespace engine
