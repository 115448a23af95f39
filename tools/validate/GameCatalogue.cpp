#include "tools/validate/GameCatalogue.h"

#if __has_include("game/world/ObjectID.h")
#include "game/world/ObjectID.h"
#define PLUMVALE_HAS_CATALOGUE 1
#endif

namespace validate {

std::optional<std::vector<CatalogueKind>> GameCatalogue() {
#ifdef PLUMVALE_HAS_CATALOGUE
  std::vector<CatalogueKind> kinds;
  kinds.reserve(ObjectID::kCount);
  for (const auto& entry : ObjectID::All()) {
    kinds.push_back(CatalogueKind{static_cast<std::int32_t>(entry.id), std::string(entry.name)});
  }
  return kinds;
#else
  // Without the game's catalogue the validator checks templates, scenes and asset keys and says
  // once that coverage was skipped.
  return std::nullopt;
#endif
}

}  // namespace validate
