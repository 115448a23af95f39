#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "game/objects/families/FamilyLogLines.h"
#include "game/world/ObjectBase.h"

namespace variant {

// The entry of `list` that a saved index picks, or null (and one log line) when the index is past
// either end: a damaged or newer save keeps the authored look instead of reading past the list.
template <class T>
const T* Pick(const std::vector<T>& list, std::int32_t index, const ObjectBase& owner, std::string_view listName) {
  if (index >= 0 && static_cast<std::size_t>(index) < list.size()) return &list[static_cast<std::size_t>(index)];
  engine::LogLine() << FamilyLog::kIndexOutOfList << " " << owner.node().Path() << " " << listName << "[" << index
                    << "] of " << list.size();
  return nullptr;
}

}  // namespace variant

// A thing with several looks (a money envelope, a pen's colours): its saved indexSprite picks its
// sprite from `sprs` when it starts. An index the list does not have keeps the authored sprite and
// the saved value.
class SpriteVariant : public ObjectBase {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    ObjectBase::Describe(t);
    t.Field("sprs", &SpriteVariant::sprs);
  }

  std::vector<engine::AssetRef> sprs;

  void OnStart() override;
  // Shows variant `index` and saves it; false (nothing changed) for an index the list lacks.
  bool ShowVariant(std::int32_t index);
};
