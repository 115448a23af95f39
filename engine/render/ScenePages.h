#pragma once

#include <string>
#include <vector>

namespace engine {

struct TemplateData;

// The sprite keys a merged scene file draws from its first frame: the "sprite" field (the name
// every sprite-drawing component gives it) of each enabled component on an active node, each key
// once, in file order. Read from the file before the scene is built, so that the pages behind
// them can be decoded while it is (Sprites::DecodePagesAhead).
std::vector<std::string> SpriteKeysDrawnBy(const TemplateData& scene);

}  // namespace engine
