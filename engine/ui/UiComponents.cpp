/*
 * Ties the interface component classes to the names by which the registry knows them. The calls
 * share no state beyond the registry passed in, and each string repeats its class's name.
 */
#include "engine/ui/UiComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/PagedScrollView.h"
#include "engine/ui/RaycastBlocker.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace engine {

void RegisterUiComponents(ComponentRegistry& registry) {
  // Scenes and templates refer to these strings, so changing one breaks data that still uses the
  // old name.
  registry.Register<Canvas>("Canvas");
  registry.Register<RectTransform>("RectTransform");
  registry.Register<UiImage>("UiImage");
  registry.Register<Text>("Text");
  registry.Register<Button>("Button");
  registry.Register<CanvasGroup>("CanvasGroup");
  registry.Register<GridLayout>("GridLayout");
  registry.Register<ScrollView>("ScrollView");
  registry.Register<PagedScrollView>("PagedScrollView");
  registry.Register<RectMask>("RectMask");
  registry.Register<RaycastBlocker>("RaycastBlocker");
}

}  // namespace engine
