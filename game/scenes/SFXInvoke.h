#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"

// Gives every listed button the click sound.
class SFXInvoke : public engine::Component {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    t.Field("listButton", &SFXInvoke::listButton);
  }
  std::vector<engine::Handle<engine::Button>> listButton;

 protected:
  void Start() override;

 private:
  std::vector<engine::ScopedConnection> clicks_;
};
