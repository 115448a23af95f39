#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// Draws its node and everything below as one item at its sorting layer and order; the subtree is
// sorted inside it.
class SortingGroup : public Component {
 public:
  template <class Self>
  static void Describe(FieldTable<Self>& t) {
    t.Field("sortingLayerName", &SortingGroup::sortingLayerName_).Field("sortingOrder", &SortingGroup::sortingOrder_);
  }

  const std::string& SortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
  std::int32_t SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(std::int32_t order) { sortingOrder_ = order; }

 private:
  std::string sortingLayerName_ = "Default";
  std::int32_t sortingOrder_ = 0;
};

}  // namespace engine
