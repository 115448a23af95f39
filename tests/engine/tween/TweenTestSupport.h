#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "tests/support/TestSupport.h"

namespace tweentest {

// An engine, its tweens and an empty scene. Advance() steps the tweens alone by exact amounts.
class TweenTest : public ::testing::Test {
 public:
  engine::Node* NewNode(const std::string& name, const glm::vec3& position = glm::vec3(0.0f),
                        engine::Node* parent = nullptr) {
    engine::Node* n = parent != nullptr ? parent->CreateChild(name) : f.scene->CreateNode(name);
    n->SetLocalPosition(position);
    return n;
  }
  void Advance(float seconds, int times = 1) {
    for (int i = 0; i < times; ++i) tweens.Advance(seconds, seconds);
  }

  testsupport::EngineFixture f;
  engine::Tweens& tweens = f.engine.Module<engine::Tweens>();
};

}  // namespace tweentest
