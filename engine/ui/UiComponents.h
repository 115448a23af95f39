#pragma once

namespace engine {

class ComponentRegistry;

// Adds the interface components that scenes and templates may name: Canvas, RectTransform,
// UiImage, Text, Button, CanvasGroup, GridLayout, ScrollView, PagedScrollView, RectMask and
// RaycastBlocker.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
