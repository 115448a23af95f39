/*
 * Dresses interface figures and animates elements popping in and out. DressFigure applies a look
 * at once if the skeleton is there, and otherwise leaves a FigureDresser on the node to do it
 * later. CreatorPop runs at most one scale routine at a time, since StartPop and GoOut both stop
 * the running ones first.
 */
#include "game/creator/CreatorWidgets.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/characters/CharacterBase.h"

namespace creator_ui {}  // namespace creator_ui

namespace {

// Waits on its figure's skeleton, dresses it, and goes.
class FigureDresser : public engine::Component {
 public:
  std::int32_t characterId = -1;

 protected:
  void Update() override {
    auto* graphic = node().GetComponent<engine::SkeletonGraphic>();
    if (graphic != nullptr && !graphic->HasData()) return;
    // The id is read only now, so the figure gets the character asked for last.
    if (auto* figure = node().GetComponent<CharacterBase>()) figure->LoadCharacterFrom(characterId);
    engine::Destroy(this);
  }
};

}  // namespace

void DressFigure(CharacterBase& figure, std::int32_t characterId) {
  figure.idCharacter = characterId;
  auto* graphic = figure.node().GetComponent<engine::SkeletonGraphic>();
  if (graphic == nullptr || graphic->HasData()) {
    figure.LoadCharacterFrom(characterId);
    return;
  }
  // A dresser that is already waiting is reused, so a second call before the skeleton arrives only
  // changes the id.
  auto* waiting = figure.node().GetComponent<FigureDresser>();
  if (waiting == nullptr) waiting = figure.node().AddComponent<FigureDresser>();
  waiting->characterId = characterId;
}

void CreatorPop::OnEnable() {
  if (popOnEnable) StartPop(delay);
}

void CreatorPop::StartPop(float wait) {
  Routines().StopAll();
  if (!IsActiveAndEnabled()) {
    node().SetLocalScale(glm::vec3(1.0f));
    return;
  }
  node().SetLocalScale(glm::vec3(0.01f));
  Routines().Start(PopIn(engine::Handle<CreatorPop>(this), wait));
}

void CreatorPop::GoOut(float seconds) {
  Routines().StopAll();
  if (!IsActiveAndEnabled()) return;
  Routines().Start(PopOut(engine::Handle<CreatorPop>(this), seconds));
}

engine::Routine CreatorPop::PopIn(engine::Handle<CreatorPop> self, float wait) {
  if (wait > 0.0f) co_await engine::WaitSeconds(wait);
  // Up to 1.1 in a tenth of a second, back to 1 in another.
  float t = 0.0f;
  // The handle is tested after every wait, because the element may be destroyed while the routine
  // sleeps.
  while (self.IsValid() && t < 0.2f) {
    t += engine::CurrentTime().deltaTime;
    const float k = std::min(t, 0.2f);
    // Both halves meet at 1.1: k = 0.05 gives 0.85, 0.1 gives 1.1, 0.15 gives 1.05 and 0.2 gives
    // 1. Capping k keeps a long frame from shrinking the element below 1.
    const float size = k < 0.1f ? 0.6f + 5.0f * k : 1.1f - (k - 0.1f);
    self->node().SetLocalScale(glm::vec3(size));
    co_await engine::NextFrame();
  }
  if (self.IsValid()) self->node().SetLocalScale(glm::vec3(1.0f));
}

engine::Routine CreatorPop::PopOut(engine::Handle<CreatorPop> self, float seconds) {
  float t = 0.0f;
  // The lower bound keeps the division below away from zero when `seconds` is 0 or negative.
  const float length = std::max(seconds, 0.01f);
  while (self.IsValid() && t < length) {
    t += engine::CurrentTime().deltaTime;
    self->node().SetLocalScale(glm::vec3(std::max(0.0f, 1.0f - t / length)));
    co_await engine::NextFrame();
  }
}
