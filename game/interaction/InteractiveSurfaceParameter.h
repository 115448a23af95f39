#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

// Data on furniture a character can be placed on: where the character sits relative to the
// surface and which way it faces there. The character reads it when it is attached.
class InteractiveSurfaceParameter : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("offsetToSurface", &InteractiveSurfaceParameter::offsetToSurface)
        .Field("isFlip", &InteractiveSurfaceParameter::isFlip)
        .Field("isIgnoreFlip", &InteractiveSurfaceParameter::isIgnoreFlip);
  }

  glm::vec3 offsetToSurface{0.0f};  // added to the surface point
  bool isFlip = false;              // the character faces right here
  bool isIgnoreFlip = false;        // the character keeps the way it faces
};
