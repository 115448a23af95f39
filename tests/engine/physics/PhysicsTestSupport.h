/*
 * Gives physics tests a fixture with helpers that create nodes, boxes and bodies and advance the
 * physics by hand. Step calls the physics world directly instead of running engine frames, so
 * tests that destroy objects and then step flush them themselves.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Node.h"
#include "tests/support/TestSupport.h"

namespace physicstest {

// An engine with an empty scene and its physics world; steps are taken by hand.
class PhysicsTest : public ::testing::Test {
 public:
  // The position is local: with a parent given, it is an offset from that parent.
  engine::Node* NewNode(const std::string& name, const glm::vec3& position = glm::vec3(0.0f),
                        engine::Node* parent = nullptr) {
    engine::Node* n = parent != nullptr ? parent->CreateChild(name) : f.scene->CreateNode(name);
    n->SetLocalPosition(position);
    return n;
  }
  engine::BoxCollider2D* Box(engine::Node* n, const glm::vec2& size, const glm::vec2& offset = glm::vec2(0.0f)) {
    auto* box = n->AddComponent<engine::BoxCollider2D>();
    box->SetSize(size);
    box->SetOffset(offset);
    return box;
  }
  engine::Rigidbody2D* Body(engine::Node* n, engine::RigidbodyType2D type) {
    auto* body = n->AddComponent<engine::Rigidbody2D>();
    body->SetBodyType(type);
    return body;
  }
  void Step(int count = 1) {
    for (int i = 0; i < count; ++i) physics.Step();
  }

  testsupport::EngineFixture f;
  // Taken from f, so it must stay declared after it: members are initialised in declaration order.
  engine::Physics2D& physics = f.engine.Module<engine::Physics2D>();
};

}  // namespace physicstest
