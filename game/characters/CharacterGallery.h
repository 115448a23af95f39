#pragma once

#include <cstdint>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

// A debug scene's cast: a row of figures of the character skeleton, each wearing a random look from
// the catalogue and playing a different animation, so anyone can look at the characters without
// the rooms (`plumvale --scene CharacterGallery`). The same seed gives the same row.
class CharacterGallery : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("figure", &CharacterGallery::figure)
        .Field("count", &CharacterGallery::count)
        .Field("columns", &CharacterGallery::columns)
        .Field("spacing", &CharacterGallery::spacing)
        .Field("rowSpacing", &CharacterGallery::rowSpacing)
        .Field("seed", &CharacterGallery::seed);
  }

  engine::AssetRef figure{"characters/CharacterFigure"};  // the figure template each one is made from
  std::int32_t count = 12;                                // figures
  std::int32_t columns = 6;                               // per row
  float spacing = 2.6f;                                   // between figures of a row, world units
  float rowSpacing = 4.4f;                                // between rows
  std::int32_t seed = 7;                                  // of the looks

  // True once every figure wears its look and plays.
  bool IsDressed() const { return dressed_; }

 protected:
  void Start() override;

 private:
  static engine::Routine Dress(engine::Handle<CharacterGallery> self);

  bool dressed_ = false;
};
