/*
 * Builds a grid of character figures under this node, then gives them looks and animations. Start
 * loads the template, places the instances as children and starts Dress, which shares no list with
 * it but walks the node's children again. Dress waits until the skeletons among them have their
 * data, seeds the random numbers and only then draws looks, so the seed and the child order decide
 * the result. At the end it sets the flag that IsDressed reports.
 */
#include "game/characters/CharacterGallery.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "game/characters/SkeletonSkinHandle.h"

namespace {

// What the figures play, in order: everyday moves first, so a short row still shows them.
constexpr const char* kShowcase[] = {"idle",     "wave_hand", "celebrate",   "drink",       "eat",
                                     "run",      "hold",      "sit1",        "lie1",        "headphone",
                                     "put_down", "gk_idle",   "sit_toilet1", "sit_bathtub", "student_sit",
                                     "gk_fly1",  "firework2", "idle_to_sit"};

}  // namespace

// A template that cannot be loaded ends the work here, before Dress is started, so dressed_ stays
// false.
void CharacterGallery::Start() {
  engine::Engine& engine = node().GetScene()->GetEngine();
  auto data = engine.Assets().LoadNow<engine::TemplateData>(figure.key);
  if (!data.Ok()) {
    engine::LogLine() << "GALLERY: no figure template (" << data.Error() << ")";
    return;
  }
  // At most 64 figures are made, and a negative count gives none. The row length is kept at 1 or
  // more because it is a divisor below.
  const std::int32_t figures = std::clamp(count, 0, 64);
  const std::int32_t perRow = std::max(1, columns);
  // Division rounded up: 12 figures in rows of 6 give (12 + 5) / 6 = 2 rows, 13 give 3.
  const std::int32_t rows = (figures + perRow - 1) / perRow;
  for (std::int32_t i = 0; i < figures; ++i) {
    const std::int32_t row = i / perRow;
    const std::int32_t column = i % perRow;
    // The last row may be shorter and is centred by its own length: with 6 in a row and spacing
    // 2.6, x runs from -6.5 to 6.5, with 1 it is 0.
    const std::int32_t inRow = std::min(perRow, figures - row * perRow);
    auto made = engine.Scenes().GetInstantiator().Instantiate(*data.Get(), *node().GetScene(), &node());
    if (!made) {
      engine::LogLine() << "GALLERY: " << made.error();
      break;
    }
    engine::Node* one = *made;
    one->SetName(engine::Concat("Figure", i));
    // Rows are centred on this node; the lowest row stands on its height.
    one->SetLocalPosition({(static_cast<float>(column) - static_cast<float>(inRow - 1) / 2.0f) * spacing,
                           static_cast<float>(rows - 1 - row) * rowSpacing, 0.0f});
    if (auto* animation = one->GetComponent<engine::SkeletonAnimation>()) animation->SetSortingOrder(i);
  }
  engine.Assets().Release(data);
  Routines().Start(Dress(engine::Handle<CharacterGallery>(this)));
}

engine::Routine CharacterGallery::Dress(engine::Handle<CharacterGallery> self) {
  // A look put on before the skeleton has arrived would be lost when it does.
  const auto loaded = [self] {
    // A gallery that is gone ends the wait; the check after it then ends the routine.
    if (!self.IsValid()) return true;
    for (const auto& child : self->node().Children()) {
      const auto* animation = child->GetComponent<engine::SkeletonAnimation>();
      if (animation != nullptr && !animation->HasData()) return false;
    }
    return true;
  };
  if (!loaded()) co_await engine::WaitUntil(loaded);
  if (!self.IsValid()) co_return;
  // The gallery is a scene of its own: it may set the run's random numbers.
  engine::Random::Seed(static_cast<std::uint32_t>(self->seed));
  std::size_t shown = 0;
  for (const auto& child : self->node().Children()) {
    auto* animation = child->GetComponent<engine::SkeletonAnimation>();
    auto* look = child->GetComponent<SkeletonSkinHandle>();
    if (animation == nullptr || look == nullptr) continue;
    look->BindFigure();
    look->SetDefaultSkin();
    look->SetRandomSkin();
    look->UpdateCharacterSkin();
    // The next showcase animation the skeleton has.
    for (std::size_t tries = 0; tries < std::size(kShowcase); ++tries) {
      // The counter runs on across figures, so each one starts after the last name tried. Names
      // the skeleton lacks are skipped; after one full round without a match the figure gets no
      // animation here.
      const char* name = kShowcase[shown++ % std::size(kShowcase)];
      if (animation->Skeleton().Data().FindAnimation(name) != nullptr) {
        animation->State().SetAnimation(0, name, true);
        break;
      }
    }
  }
  self->dressed_ = true;
}
