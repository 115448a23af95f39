#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ConvexDecomposition.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Node.h"

namespace engine {
namespace physics_detail {
namespace {

constexpr float kFriction = 0.4f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kPi = 3.14159265358979f;

// Walks over every collider or pair of a crowded room wait mostly for memory: proxies and nodes lie
// all over the heap. The walks ask for the proxy two steps of this many entries ahead and for its
// node one step ahead, while they work on the current one.
constexpr std::size_t kPrefetchAhead = 8;

inline void PrefetchForRead(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(p);
#else
  (void)p;
#endif
}

bool Finite(const b2Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Float noise from writing a body back to its node must not rebuild the shapes every step.
bool Close(const Affine2& x, const Affine2& y) {
  // The allowance grows with the distance from the origin because float spacing does: at x = 1000
  // it is 0.01.
  const float tolerance = 1e-5f * std::max(1.0f, std::max(std::fabs(x.t.x), std::fabs(x.t.y)));
  for (int c = 0; c < 2; ++c) {
    for (int r = 0; r < 2; ++r) {
      if (std::fabs(x.a[c][r] - y.a[c][r]) > 1e-5f) return false;
    }
  }
  return std::fabs(x.t.x - y.t.x) <= tolerance && std::fabs(x.t.y - y.t.y) <= tolerance;
}

// Nodes of moving objects get their depth (z) rewritten every frame; the float round trip through
// a parent may leave the last bit of x or y different. That is no move: no teleport, no waking.
bool SameTransform(const b2Transform& a, const b2Transform& b) {
  // The tolerance scales with the position, as in Close. Rotation is compared by cosine and sine,
  // so angles a full turn apart count as equal.
  const float tolerance = 1e-6f * std::max(1.0f, std::max(std::fabs(a.p.x), std::fabs(a.p.y)));
  return std::fabs(a.p.x - b.p.x) <= tolerance && std::fabs(a.p.y - b.p.y) <= tolerance &&
         std::fabs(a.q.c - b.q.c) <= 1e-6f && std::fabs(a.q.s - b.q.s) <= 1e-6f;
}

// The shapes' own radius: Box2D gives polygons and edges a collision skin that a trigger test
// should not see.
float TrueRadius(const b2Shape& s) { return s.GetType() == b2Shape::e_circle ? s.m_radius : 0.0f; }

// Most pieces of a room are boxes on bodies that are not turned: the bounds of their corners,
// without Box2D's skin. False for any other piece.
bool UprightBox(const Piece& p, b2Vec2& lower, b2Vec2& upper) {
  if (p.shape->GetType() != b2Shape::e_polygon) return false;
  const b2Transform& xf = p.body->GetTransform();
  if (xf.q.s != 0.0f || xf.q.c != 1.0f) return false;
  const auto& polygon = static_cast<const b2PolygonShape&>(*p.shape);
  if (polygon.m_count != 4) return false;
  for (int i = 0; i < 4; ++i) {
    if (polygon.m_normals[i].x != 0.0f && polygon.m_normals[i].y != 0.0f) return false;
  }
  lower = upper = polygon.m_vertices[0];
  for (int i = 1; i < 4; ++i) {
    lower = b2Min(lower, polygon.m_vertices[i]);
    upper = b2Max(upper, polygon.m_vertices[i]);
  }
  lower += xf.p;
  upper += xf.p;
  return true;
}

bool ShapesOverlap(const Piece& f, const Piece& g) {
  constexpr float kTouch = 10.0f * b2_epsilon;  // touching counts
  b2Vec2 fLower, fUpper, gLower, gUpper;
  if (UprightBox(f, fLower, fUpper) && UprightBox(g, gLower, gUpper)) {
    // Two upright boxes are as far apart as their gaps along x and y make.
    const float dx = std::max(0.0f, std::max(gLower.x - fUpper.x, fLower.x - gUpper.x));
    const float dy = std::max(0.0f, std::max(gLower.y - fUpper.y, fLower.y - gUpper.y));
    return dx * dx + dy * dy <= kTouch * kTouch;
  }
  b2DistanceInput input;
  input.proxyA.Set(f.shape, 0);
  input.proxyB.Set(g.shape, 0);
  input.transformA = f.body->GetTransform();
  input.transformB = g.body->GetTransform();
  input.useRadii = false;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput output;
  b2Distance(&output, &cache, &input);
  return output.distance <= TrueRadius(*f.shape) + TrueRadius(*g.shape) + kTouch;
}

b2AABB BoxOf(const TriggerShape& t) {
  b2AABB box;
  t.Shape().ComputeAABB(&box, t.owner->body->body->GetTransform(), 0);
  return box;
}

Piece PieceOf(b2Fixture& f) { return Piece{f.GetShape(), f.GetBody()}; }
Piece PieceOf(const TriggerShape& t) { return Piece{&t.Shape(), t.owner->body->body}; }

// The trigger pieces whose boxes in World::triggerTree meet a box.
class TriggerCollector {
 public:
  TriggerCollector(const b2DynamicTree& tree, std::vector<TriggerShape*>& out) : tree_(&tree), out_(&out) {}
  bool QueryCallback(int32 id) {
    out_->push_back(static_cast<TriggerShape*>(tree_->GetUserData(id)));
    return true;
  }

 private:
  const b2DynamicTree* tree_;
  std::vector<TriggerShape*>* out_;
};

// Gathers what the broad phase returns. Its boxes are enlarged, so a fixture listed here is a
// candidate and still needs an exact test. Returning true keeps the query going.
class FixtureCollector final : public b2QueryCallback {
 public:
  explicit FixtureCollector(std::vector<b2Fixture*>& out) : out_(&out) {}
  bool ReportFixture(b2Fixture* fixture) override {
    out_->push_back(fixture);
    return true;
  }

 private:
  std::vector<b2Fixture*>* out_;
};

}  // namespace

// glm matrices are stored by column, so m[0] and m[1] are the images of the local x and y axes and
// m[3] is the position. Dropping z makes a half turn about y look like a mirroring in x.
Affine2 NodeAffine(const Node& node) {
  const glm::mat4& m = node.LocalToWorld();
  Affine2 out;
  out.a = glm::mat2(m[0][0], m[0][1], m[1][0], m[1][1]);
  out.t = {m[3][0], m[3][1]};
  return out;
}

// The angle comes from the local y axis, so mirroring in x does not turn the body: up stays (0, 1)
// and the angle stays 0, where the x axis would give 180 degrees. The x axis serves only when the
// y axis has collapsed to nothing.
b2Transform FrameOf(const Affine2& m) {
  const glm::vec2 up = m.a[1];
  const float angle = glm::dot(up, up) > 1e-12f ? std::atan2(-up.x, up.y) : std::atan2(m.a[0].y, m.a[0].x);
  return b2Transform(ToB2(m.t), b2Rot(angle));
}

// Expresses m in the body's frame, using the transpose of the rotation as its inverse. A body has
// no scale or mirroring, so what remains of them here has to be baked into the fixture's points.
Affine2 Relative(const b2Transform& frame, const Affine2& m) {
  const glm::mat2 inverse(frame.q.c, -frame.q.s, frame.q.s, frame.q.c);
  Affine2 out;
  out.a = inverse * m.a;
  out.t = inverse * (m.t - ToGlm(frame.p));
  return out;
}

bool LayerFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  const ColliderProxy* pa = ProxyOf(a);
  const ColliderProxy* pb = ProxyOf(b);
  if (pa == nullptr || pb == nullptr) return true;
  return ((*matrix_)[static_cast<std::size_t>(pa->layer)] >> pb->layer & 1u) != 0;
}

World::World(Physics2D& physics) : owner(physics), layerMatrix{}, filter(layerMatrix), world(b2Vec2(0.0f, -9.81f)) {
  // All bits set: at the start each layer collides with each other layer and with itself.
  layerMatrix.fill(0xFFFFFFFFu);
  world.SetContactFilter(&filter);
  world.SetAllowSleeping(true);
}

World::~World() {
  // Components that outlive the world (never in normal runs: scenes go first) must not reach it.
  for (auto& b : bodies) {
    if (b->rigidbody != nullptr) {
      b->rigidbody->proxy_ = nullptr;
      b->rigidbody->physics_ = nullptr;
    }
  }
  for (auto& c : colliders) {
    c->collider->proxy_ = nullptr;
    c->collider->physics_ = nullptr;
  }
}

// --- bodies ---

void World::AddBody(Rigidbody2D& rb) {
  if (rb.proxy_ != nullptr) return;
  Node& node = rb.node();
  // The map holds one body per node. An ignored component keeps a null proxy, so RemoveBody on it
  // does nothing.
  if (bodyByNode.count(&node) != 0) {
    LogLine() << "PHYSICS: a second Rigidbody2D on '" << node.Path() << "' is ignored";
    return;
  }
  auto proxy = std::make_unique<BodyProxy>();
  proxy->rigidbody = &rb;
  proxy->node = &node;
  b2Transform frame = FrameOf(NodeAffine(node));
  // A node with a NaN or infinite position starts at the origin, unrotated, since Box2D needs
  // finite values.
  if (!Finite(frame.p)) frame.SetIdentity();
  b2BodyDef def;
  def.type = ToB2Type(rb.bodyType_);
  def.position = frame.p;
  def.angle = frame.q.GetAngle();
  def.linearVelocity = ToB2(rb.velocity_);
  // Authored in degrees per second, while Box2D works in radians; RemoveBody converts back.
  def.angularVelocity = rb.angularVelocity_ * kPi / 180.0f;
  def.gravityScale = rb.gravityScale_;
  def.linearDamping = rb.linearDrag_;
  def.angularDamping = rb.angularDrag_;
  def.fixedRotation = rb.freezeRotation_;
  def.enabled = rb.IsActiveAndEnabled() && rb.simulated_;
  proxy->body = world.CreateBody(&def);
  proxy->syncedVersion = node.TransformVersion();
  proxy->index = bodies.size();
  rb.proxy_ = proxy.get();
  bodyByNode[&node] = proxy.get();
  bodies.push_back(std::move(proxy));
  // The new body may be nearer to some colliders than the one they are on. A changed epoch makes
  // each collider look for its owner again at the next sync.
  ++epoch;
  ApplyMass(*rb.proxy_);
}

void World::RemoveBody(Rigidbody2D& rb) {
  BodyProxy* p = rb.proxy_;
  if (p == nullptr) return;
  rb.velocity_ = ToGlm(p->body->GetLinearVelocity());
  rb.angularVelocity_ = p->body->GetAngularVelocity() * 180.0f / kPi;
  // Box2D takes the fixtures with the body; the colliders find a new home at the next sync.
  for (ColliderProxy* c : p->colliders) {
    DestroyTriggerShapes(*c);
    c->fixtures.clear();
    c->body = nullptr;
    c->shapeDirty = true;
  }
  world.DestroyBody(p->body);
  bodyByNode.erase(p->node);
  const std::size_t index = p->index;
  if (index + 1 != bodies.size()) {
    bodies[index] = std::move(bodies.back());
    bodies[index]->index = index;
  }
  bodies.pop_back();
  rb.proxy_ = nullptr;
  ++epoch;
}

// Measures each solid fixture at density 1, which yields its area, then spreads the authored mass
// over the total. With mass 2 and areas 1 and 3 the density is 0.5, so the parts weigh 0.5 and
// 1.5. Sensors weigh nothing.
void World::ApplyMass(BodyProxy& b) {
  b.massDirty = false;
  if (b.rigidbody == nullptr) return;
  b2Body* body = b.body;
  // Fixtures get one density so that the body weighs what was authored, and Box2D still finds
  // the centre and inertia itself.
  float area = 0.0f;
  for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
    if (f->IsSensor()) continue;
    b2MassData md;
    f->GetShape()->ComputeMass(&md, 1.0f);
    area += md.mass;
  }
  // The floor keeps the mass above zero even when 0 or less was authored.
  const float mass = std::max(b.rigidbody->mass_, 1e-4f);
  const float density = area > 0.0f ? mass / area : 0.0f;
  for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
    f->SetDensity(f->IsSensor() ? 0.0f : density);
  }
  body->ResetMassData();
  // With only triggers, edges or no fixtures there is no area to carry the mass, so it is set
  // directly at the body's origin. Without inertia, torques do not turn the body.
  if (area <= 0.0f && body->GetType() == b2_dynamicBody) {
    b2MassData md;
    md.mass = mass;
    md.center.SetZero();
    md.I = 0.0f;
    body->SetMassData(&md);
  }
}

// --- colliders ---

void World::AddCollider(Collider2D& collider) {
  if (collider.proxy_ != nullptr) return;
  auto proxy = std::make_unique<ColliderProxy>();
  proxy->collider = &collider;
  proxy->node = &collider.node();
  proxy->id = collider.GetInstanceID();
  proxy->layer = proxy->node->Layer();
  proxy->trigger = collider.isTrigger_;
  proxy->index = colliders.size();
  collider.proxy_ = proxy.get();
  colliders.push_back(std::move(proxy));
}

void World::RemoveCollider(Collider2D& collider, bool notify) {
  ColliderProxy* p = collider.proxy_;
  if (p == nullptr) return;
  DestroyFixtures(*p);
  if (p->body != nullptr) std::erase(p->body->colliders, p);
  if (p->ownBody) world.DestroyBody(p->ownBody->body);
  p->ownBody.reset();
  p->body = nullptr;

  // Its partners are exactly the other sides of its pairs in `pairs`: no search is needed to end
  // them, marking it gone does.
  for (ColliderProxy* other : p->partners) {
    if (notify) {
      const bool first = p->id < other->id;
      TriggerPair pair;
      pair.pa = first ? p : other;
      pair.pb = first ? other : p;
      pair.a = pair.pa->id;
      pair.b = pair.pb->id;
      pair.ca = pair.pa->collider;
      pair.cb = pair.pb->collider;
      events.push_back(TriggerEvent{TriggerKind::Exit, pair});
    }
    ++pairEnds;
    ++endedPairs;
    std::erase(other->partners, p);
  }
  p->partners.clear();
  p->gone = true;

  heardStaysEpoch = 0;
  if (p->movedPass == triggerPass) moved[p->movedSlot] = nullptr;

  const std::size_t index = p->index;
  collider.proxy_ = nullptr;
  if (index + 1 != colliders.size()) {
    std::swap(colliders[index], colliders.back());
    colliders[index]->index = index;
  }
  graveyard.push_back(std::move(colliders.back()));
  colliders.pop_back();
}

void World::DestroyFixtures(ColliderProxy& p) {
  DestroyTriggerShapes(p);
  if (p.fixtures.empty()) return;
  if (p.body != nullptr) {
    for (b2Fixture* f : p.fixtures) p.body->body->DestroyFixture(f);
    if (p.body->rigidbody != nullptr) p.body->massDirty = true;
  }
  p.fixtures.clear();
}

void World::DestroyTriggerShapes(ColliderProxy& p) {
  for (const TriggerShape& t : p.triggerShapes) triggerTree.DestroyProxy(t.treeId);
  p.triggerShapes.clear();
  SetBoxesStale(p, false);
}

void World::SetBoxesStale(ColliderProxy& p, bool stale) {
  if (p.boxesStale == stale) return;
  p.boxesStale = stale;
  if (stale) {
    ++staleBoxes;
  } else {
    --staleBoxes;
  }
}

void World::RefreshBoxes() {
  if (staleBoxes == 0) return;
  // Every stale one was marked moved in this pass.
  for (ColliderProxy* p : moved) {
    if (p == nullptr || !p->boxesStale) continue;
    for (const TriggerShape& t : p->triggerShapes) triggerTree.MoveProxy(t.treeId, BoxOf(t), b2Vec2(0.0f, 0.0f));
    SetBoxesStale(*p, false);
  }
}

// Starts at the collider's own node and climbs, so the nearest body wins. Null means no node up to
// the root has one, and AttachTo then makes a static body.
BodyProxy* World::ResolveOwner(const ColliderProxy& p) const {
  for (const Node* n = p.node; n != nullptr; n = n->Parent()) {
    auto it = bodyByNode.find(n);
    if (it != bodyByNode.end()) return it->second;
  }
  return nullptr;
}

void World::AttachTo(ColliderProxy& p, BodyProxy* target) {
  // Already in the right place: returning early keeps the fixtures and their contacts. Anything
  // else tears down the old link first.
  if (target == nullptr && p.ownBody && p.body == p.ownBody.get()) return;
  if (target != nullptr && p.body == target) return;
  DestroyFixtures(p);
  if (p.body != nullptr) std::erase(p.body->colliders, &p);
  if (p.ownBody) {
    world.DestroyBody(p.ownBody->body);
    p.ownBody.reset();
  }
  if (target == nullptr) {
    b2Transform frame = FrameOf(NodeAffine(*p.node));
    if (!Finite(frame.p)) frame.SetIdentity();
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = frame.p;
    def.angle = frame.q.GetAngle();
    p.ownBody = std::make_unique<BodyProxy>();
    p.ownBody->node = p.node;
    p.ownBody->body = world.CreateBody(&def);
    target = p.ownBody.get();
  }
  p.body = target;
  target->colliders.push_back(&p);
  // The old fixtures went with the old link, so the shapes have to be built on the new body.
  p.shapeDirty = true;
}

void World::SyncCollider(ColliderProxy& p) {
  Node& node = *p.node;
  const std::uint64_t version = node.TransformVersion();
  if (version != p.syncedVersion || p.resolvedEpoch != epoch || p.body == nullptr) {
    // A move may also be a new parent: look for the owning body again.
    AttachTo(p, ResolveOwner(p));
    p.resolvedEpoch = epoch;
    p.syncedVersion = version;
    const Affine2 world2 = NodeAffine(node);
    if (p.ownBody) {
      const b2Transform frame = FrameOf(world2);
      if (Finite(frame.p) && !SameTransform(frame, p.ownBody->body->GetTransform())) {
        // A static collider that only shifts or turns takes its fixtures along with its own body;
        // they need no rebuild.
        p.ownBody->body->SetTransform(frame.p, frame.q.GetAngle());
        MarkMoved(p);
      }
    }
    // Compares the placement within the body with the one used at the last build. A child carried
    // along by its body passes unchanged, while one that was rescaled or shifted against the body
    // is rebuilt.
    if (!Close(Relative(p.body->body->GetTransform(), world2), p.builtRelative)) p.shapeDirty = true;
  }
  if (node.Layer() != p.layer) {
    p.layer = node.Layer();
    // The filter reads the layer from the proxy, so the new layer is stored first. Refilter then
    // makes Box2D check existing contacts again.
    for (b2Fixture* f : p.fixtures) f->Refilter();
    MarkMoved(p);
  }
  if (p.shapeDirty) BuildFixtures(p);
}

void World::MarkMoved(ColliderProxy& p) {
  if (!p.triggerShapes.empty()) SetBoxesStale(p, true);
  if (p.movedPass == triggerPass) return;
  p.movedPass = triggerPass;
  p.movedSlot = moved.size();
  moved.push_back(&p);
}

void World::MarkBodyMoved(BodyProxy& b) {
  for (ColliderProxy* c : b.colliders) MarkMoved(*c);
}

// The key stands in for text that contains changing numbers. The memory is wiped by MarkShapeDirty
// and by a successful build, after which the same problem is logged again.
void World::Report(Collider2D& collider, const std::string& problem, const std::string& key) {
  // Once per problem: a scale animated through tiny values is one episode, not a line per step.
  const std::string& seen = key.empty() ? problem : key;
  if (collider.reportedProblem_ == seen) return;
  collider.reportedProblem_ = seen;
  LogLine() << "PHYSICS: " << collider.TypeName() << " on '" << collider.node().Path() << "' " << problem
            << " (collider ignored)";
}

void World::BuildFixtures(ColliderProxy& p) {
  DestroyFixtures(p);
  MarkMoved(p);
  p.shapeDirty = false;
  p.trigger = p.collider->isTrigger_;
  b2Body* body = p.body->body;
  const Affine2 rel = Relative(body->GetTransform(), NodeAffine(*p.node));
  p.builtRelative = rel;

  std::vector<LocalShape2D> shapes;
  if (Status status = p.collider->BuildLocalShapes(shapes); !status) {
    Report(*p.collider, status.error());
    return;
  }

  b2FixtureDef def;
  def.friction = kFriction;
  def.restitution = 0.0f;
  def.density = 1.0f;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&p);
  // A solid piece becomes a fixture; a trigger's stays with us.
  std::size_t built = 0;
  auto add = [&](const auto& piece) {
    ++built;
    if (p.trigger) {
      p.triggerShapes.push_back(TriggerShape{&p, piece, b2_nullNode});
    } else {
      def.shape = &piece;
      p.fixtures.push_back(body->CreateFixture(&def));
    }
  };
  p.triggerShapes.reserve(p.trigger ? shapes.size() : 0);
  auto finite = [](const glm::vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); };

  for (const LocalShape2D& shape : shapes) {
    switch (shape.kind) {
      case LocalShape2D::Kind::Circle: {
        const glm::vec2 center = rel.Apply(shape.center);
        const float scale = std::max(glm::length(rel.a[0]), glm::length(rel.a[1]));
        const float radius = shape.radius * scale;
        if (!finite(center) || !(radius >= ShapeLimits2D::kMinRadius) || !std::isfinite(radius)) break;
        b2CircleShape circle;
        circle.m_p = ToB2(center);
        circle.m_radius = radius;
        add(circle);
        break;
      }
      case LocalShape2D::Kind::Polygon: {
        std::vector<glm::vec2> points;
        points.reserve(shape.points.size());
        bool ok = true;
        for (const glm::vec2& q : shape.points) {
          points.push_back(rel.Apply(q));
          ok = ok && finite(points.back());
        }
        if (!ok) break;
        // Our own hull with stricter welding than Box2D's, so that Set() never meets a shape it
        // would abort on.
        const std::vector<glm::vec2> hull = ConvexHull2D(points);
        if (hull.size() < 3 || static_cast<int>(hull.size()) > ShapeLimits2D::kMaxPolygonVertices ||
            std::fabs(SignedArea2D(hull)) < ShapeLimits2D::kMinArea) {
          break;
        }
        b2Vec2 vertices[b2_maxPolygonVertices];
        for (std::size_t i = 0; i < hull.size(); ++i) vertices[i] = ToB2(hull[i]);
        b2PolygonShape polygon;
        polygon.Set(vertices, static_cast<int32>(hull.size()));
        add(polygon);
        break;
      }
      case LocalShape2D::Kind::Segment: {
        if (shape.points.size() != 2) break;
        const glm::vec2 a = rel.Apply(shape.points[0]);
        const glm::vec2 b = rel.Apply(shape.points[1]);
        if (!finite(a) || !finite(b) || glm::length(b - a) < ShapeLimits2D::kWeldDistance) break;
        b2EdgeShape edge;
        edge.SetTwoSided(ToB2(a), ToB2(b));
        add(edge);
        break;
      }
    }
  }
  // Made only now that the list stops growing: the tree keeps pointers into it.
  for (TriggerShape& t : p.triggerShapes) t.treeId = triggerTree.CreateProxy(BoxOf(t), &t);
  if (built == 0 && !shapes.empty()) {
    Report(*p.collider,
           Concat("has no area at its node's scale (", glm::length(rel.a[0]), ", ", glm::length(rel.a[1]), ")"),
           "scale");
  } else {
    p.collider->reportedProblem_.clear();
  }
  if (p.body->rigidbody != nullptr) p.body->massDirty = true;
}

void World::Sync(bool forQuery) {
  for (auto& b : bodies) {
    Node& node = *b->node;
    const std::uint64_t version = node.TransformVersion();
    if (version == b->syncedVersion) continue;
    b->syncedVersion = version;
    const b2Transform frame = FrameOf(NodeAffine(node));
    if (!Finite(frame.p) || SameTransform(frame, b->body->GetTransform())) continue;
    b->body->SetTransform(frame.p, frame.q.GetAngle());
    if (b->body->GetType() == b2_dynamicBody) b->body->SetAwake(true);
    MarkBodyMoved(*b);
  }
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    if (i + 2 * kPrefetchAhead < colliders.size()) PrefetchForRead(colliders[i + 2 * kPrefetchAhead].get());
    if (i + kPrefetchAhead < colliders.size()) PrefetchForRead(colliders[i + kPrefetchAhead]->node);
    ColliderProxy& p = *colliders[i];
    // Most colliders rest: one look at the node and out.
    if (p.node->TransformVersion() == p.syncedVersion && p.resolvedEpoch == epoch && !p.shapeDirty &&
        p.body != nullptr && (forQuery || p.node->Layer() == p.layer)) {
      continue;
    }
    SyncCollider(p);
  }
  for (auto& b : bodies) {
    if (b->massDirty) ApplyMass(*b);
  }
  if (filterDirty && !forQuery) {
    filterDirty = false;
    fullTriggerPass = true;
    for (auto& c : colliders) {
      for (b2Fixture* f : c->fixtures) f->Refilter();
    }
  }
}

void World::WriteBack() {
  for (auto& b : bodies) {
    b2Body* body = b->body;
    // Static, disabled and sleeping bodies have not been moved by the solver, so their nodes stay
    // untouched.
    if (body->GetType() == b2_staticBody || !body->IsEnabled() || !body->IsAwake()) continue;
    // A resting kinematic body only ever follows its node.
    if (body->GetType() == b2_kinematicBody && body->GetLinearVelocity().LengthSquared() == 0.0f &&
        body->GetAngularVelocity() == 0.0f) {
      continue;
    }
    Node& node = *b->node;
    const b2Transform& xf = body->GetTransform();
    const glm::vec3 position = node.Position();
    // Only x and y come from the body; the node keeps its own z. An equal position is not written,
    // which avoids a needless transform change.
    if (position.x != xf.p.x || position.y != xf.p.y) node.SetPosition({xf.p.x, xf.p.y, position.z});
    if (!body->IsFixedRotation()) {
      // Only the difference in angle is applied, on top of the node's rotation, so a tilt or flip
      // in 3D survives. Box2D's angle keeps growing over full turns while FrameOf stays within
      // half a turn; the remainder reduces a difference of 360 degrees to 0.
      float delta = body->GetAngle() - FrameOf(NodeAffine(node)).q.GetAngle();
      delta = std::remainder(delta, 2.0f * kPi);
      // A turn about the world z axis turns the picture the same way, mirrored node or not.
      if (std::fabs(delta) > 1e-6f)
        node.SetRotation(glm::angleAxis(delta, glm::vec3(0.0f, 0.0f, 1.0f)) * node.Rotation());
    }
    // Taken after the writes, so the next Sync does not mistake them for a move made by the game
    // and teleport the body.
    b->syncedVersion = node.TransformVersion();
    MarkBodyMoved(*b);
  }
}

namespace {

// The new overlaps of one pass, in the order met; a pair met more than once (from both sides, or
// through several fixtures) is there more than once, and FindTriggerPairs keeps one.
class PairFinder {
 public:
  PairFinder(const World& world, std::vector<TriggerPair>& found) : world_(world), found_(found) {}

  void Consider(ColliderProxy& c, const Piece& f, ColliderProxy& d, const Piece& g) {
    if (&d == &c || (!c.trigger && !d.trigger) || g.body == f.body || !g.body->IsEnabled()) return;
    if (!world_.LayersCollide(c.layer, d.layer)) return;
    Add(c, f, d, g);
  }
  // Consider without the checks, for a caller that made them already.
  void Add(ColliderProxy& c, const Piece& f, ColliderProxy& d, const Piece& g) {
    if (!ShapesOverlap(f, g)) return;
    const bool cFirst = c.id < d.id;
    TriggerPair& pair = found_.emplace_back();
    pair.pa = cFirst ? &c : &d;
    pair.pb = cFirst ? &d : &c;
    pair.a = pair.pa->id;
    pair.b = pair.pb->id;
    pair.ca = pair.pa->collider;
    pair.cb = pair.pb->collider;
  }

 private:
  const World& world_;
  std::vector<TriggerPair>& found_;
};

bool InWorld(const ColliderProxy& c) {
  return (!c.fixtures.empty() || !c.triggerShapes.empty()) && c.body != nullptr && c.body->body->IsEnabled();
}

}  // namespace

void World::QueryMoved(std::vector<TriggerPair>& found) {
  PairFinder finder(*this, found);
  std::vector<b2Fixture*> solids;
  FixtureCollector solidCollector(solids);
  std::vector<TriggerShape*> triggers;
  TriggerCollector triggerCollector(triggerTree, triggers);
  // A solid piece can only meet triggers; a trigger meets both kinds.
  auto meet = [&](ColliderProxy& c, const Piece& piece, const b2AABB& box) {
    triggers.clear();
    triggerTree.Query(&triggerCollector, box);
    for (TriggerShape* t : triggers) finder.Consider(c, piece, *t->owner, PieceOf(*t));
    if (!c.trigger) return;
    solids.clear();
    world.QueryAABB(&solidCollector, box);
    for (b2Fixture* g : solids) {
      if (ColliderProxy* d = ProxyOf(g); d != nullptr) finder.Consider(c, piece, *d, PieceOf(*g));
    }
  };
  for (ColliderProxy* cp : moved) {
    if (cp == nullptr || !InWorld(*cp)) continue;
    ColliderProxy& c = *cp;
    for (b2Fixture* f : c.fixtures) meet(c, PieceOf(*f), f->GetAABB(0));
    for (const TriggerShape& t : c.triggerShapes) meet(c, PieceOf(t), BoxOf(t));
  }
}

void World::SweepMoved(std::vector<TriggerPair>& found) {
  // The boxes of every piece in the world (enabled bodies only), swept along x. What the pair
  // test needs first sits in the entry itself: a room just built has thousands of them, each met
  // by dozens of others.
  struct Entry {
    b2AABB box;
    Piece piece;
    ColliderProxy* proxy;
    std::uint32_t layerMask;  // the layers this one's layer meets
    std::uint32_t layerBit;
    bool trigger;
    bool moved;
  };
  std::vector<Entry> entries;
  entries.reserve(colliders.size());
  for (auto& c : colliders) {
    if (!InWorld(*c)) continue;
    const auto layer = static_cast<std::size_t>(c->layer);
    const Entry entry{{}, {}, c.get(), layerMatrix[layer], 1u << layer, c->trigger, c->movedPass == triggerPass};
    for (b2Fixture* f : c->fixtures) {
      entries.push_back(entry);
      entries.back().box = f->GetAABB(0);
      entries.back().piece = PieceOf(*f);
    }
    for (const TriggerShape& t : c->triggerShapes) {
      entries.push_back(entry);
      entries.back().box = BoxOf(t);
      entries.back().piece = PieceOf(t);
    }
  }
  std::sort(entries.begin(), entries.end(),
            [](const Entry& x, const Entry& y) { return x.box.lowerBound.x < y.box.lowerBound.x; });
  PairFinder finder(*this, found);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    for (std::size_t j = i + 1; j < entries.size() && entries[j].box.lowerBound.x <= e.box.upperBound.x; ++j) {
      const Entry& o = entries[j];
      if (!e.moved && !o.moved) continue;  // that pair carried over
      if (!e.trigger && !o.trigger) continue;
      if (o.box.lowerBound.y > e.box.upperBound.y || e.box.lowerBound.y > o.box.upperBound.y) continue;
      if ((e.layerMask & o.layerBit) == 0 || e.piece.body == o.piece.body || e.proxy == o.proxy) continue;
      finder.Add(*e.proxy, e.piece, *o.proxy, o.piece);
    }
  }
}

void World::QueueRestingStays() {
  if (restingStaysNext == kNoRestingStays) return;
  std::vector<TriggerEvent> rest;
  for (std::size_t i = restingStaysNext; i < heardStays.size(); ++i) {
    // One a handler ended is not sent.
    const TriggerPair& pair = pairs[heardStays[i].index];
    if (!pair.Ended()) rest.push_back(TriggerEvent{TriggerKind::Stay, pair, pairEnds});
  }
  restingStaysNext = kNoRestingStays;
  // Ahead of what the handlers queued meanwhile: they were sent first.
  events.insert(events.begin() + static_cast<std::ptrdiff_t>(eventsHead), rest.begin(), rest.end());
}

void World::QueuePassEvents() {
  if (passEventsNext == kNoRestingStays) return;
  std::vector<TriggerEvent> rest;
  for (std::size_t i = passEventsNext; i < passEvents.size(); ++i) {
    const PassEvent& e = passEvents[i];
    if (e.kind == TriggerKind::Exit) {
      rest.push_back(passExits[e.index]);
    } else if (!pairs[e.index].Ended()) {
      rest.push_back(TriggerEvent{e.kind, pairs[e.index], pairEnds});
    }
  }
  passEventsNext = kNoRestingStays;
  passEvents.clear();
  passExits.clear();
  events.insert(events.begin() + static_cast<std::ptrdiff_t>(eventsHead), rest.begin(), rest.end());
}

void World::FindTriggerPairs() {
  // A handler that steps the world while the last events go out: those still to come are queued
  // as they would have been.
  QueueRestingStays();
  QueuePassEvents();
  // Only colliders that moved or changed since the last pass can start or end an overlap; the
  // pairs of the others carry over untouched, in their order. After a change of the layer matrix,
  // all of them.
  if (fullTriggerPass) {
    fullTriggerPass = false;
    for (auto& c : colliders) MarkMoved(*c);
  }
  RefreshBoxes();
  if (endedPairs != 0) {
    std::erase_if(pairs, [](const TriggerPair& pair) { return pair.Ended(); });
    endedPairs = 0;
    heardStaysEpoch = 0;
  }
  graveyard.clear();  // nothing names them any more
  // Nobody on either node handles that kind: nothing to queue.
  auto heard = [](const TriggerPair& pair, std::uint8_t hook) {
    return ((pair.pa->node->TriggerHooksHandled() | pair.pb->node->TriggerHooksHandled()) & hook) != 0;
  };
  if (moved.empty()) {
    // A room at rest: every pair stays as it is.
    ++triggerPass;
    if (heardStaysEpoch != Node::TriggerHooksEpoch()) {
      heardStays.clear();
      for (std::size_t k = 0; k < pairs.size(); ++k) {
        const TriggerPair& pair = pairs[k];
        const auto sides =
            static_cast<std::uint8_t>(((pair.pa->node->TriggerHooksHandled() & Component::kTriggerStay) != 0 ? 1 : 0) |
                                      ((pair.pb->node->TriggerHooksHandled() & Component::kTriggerStay) != 0 ? 2 : 0));
        if (sides != 0) heardStays.push_back(HeardStay{k, pair, sides});
      }
      heardStaysEpoch = Node::TriggerHooksEpoch();
    }
    if (heardStays.empty()) return;
    if (dispatching || eventsHead != events.size()) {
      // Others wait before them: in the queue, behind those.
      for (const HeardStay& h : heardStays) events.push_back(TriggerEvent{TriggerKind::Stay, h.pair, pairEnds});
    } else {
      restingStaysNext = 0;
      restingStaysEnds = pairEnds;
    }
    return;
  }
  std::vector<TriggerPair> found;
  found.reserve(pairs.size() + moved.size());
  for (const TriggerPair& pair : pairs) {
    if (pair.pa->movedPass != triggerPass && pair.pb->movedPass != triggerPass) found.push_back(pair);
  }
  const auto carried = static_cast<std::ptrdiff_t>(found.size());
  constexpr std::size_t kSweepAtLeast = 64;
  if (moved.size() >= kSweepAtLeast && moved.size() * 4 >= colliders.size()) {
    SweepMoved(found);
  } else {
    QueryMoved(found);
  }
  moved.clear();
  ++triggerPass;
  std::sort(found.begin() + carried, found.end());
  found.erase(std::unique(found.begin() + carried, found.end(),
                          [](const TriggerPair& x, const TriggerPair& y) { return x.a == y.a && x.b == y.b; }),
              found.end());
  std::inplace_merge(found.begin(), found.begin() + carried, found.end());

  const std::size_t queuedBefore = events.size();
  // Nothing waits to be sent (the usual case): this pass's events go by index.
  const bool byIndex = !dispatching && eventsHead == events.size();
  passEvents.clear();
  passExits.clear();
  auto queue = [&](TriggerKind kind, const TriggerPair& pair, std::size_t index) {
    if (!byIndex) {
      events.push_back(TriggerEvent{kind, pair});
    } else if (kind == TriggerKind::Exit) {
      passEvents.push_back(PassEvent{kind, passExits.size()});
      passExits.push_back(TriggerEvent{kind, pair});
    } else {
      passEvents.push_back(PassEvent{kind, index});
    }
  };
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < pairs.size() || j < found.size()) {
    if (j == found.size() || (i < pairs.size() && pairs[i] < found[j])) {
      const TriggerPair& ended = pairs[i];
      if (heard(ended, Component::kTriggerExit)) queue(TriggerKind::Exit, ended, 0);
      std::erase(ended.pa->partners, ended.pb);
      std::erase(ended.pb->partners, ended.pa);
      ++i;
    } else if (i == pairs.size() || found[j] < pairs[i]) {
      const TriggerPair& started = found[j];
      if (heard(started, Component::kTriggerEnter)) queue(TriggerKind::Enter, started, j);
      started.pa->partners.push_back(started.pb);
      started.pb->partners.push_back(started.pa);
      ++j;
    } else {
      if (heard(found[j], Component::kTriggerStay)) queue(TriggerKind::Stay, found[j], j);
      ++i;
      ++j;
    }
  }
  pairs = std::move(found);
  heardStaysEpoch = 0;
  // The enters and stays of this pass name pairs of the new list.
  ++pairEnds;
  for (std::size_t k = queuedBefore; k < events.size(); ++k) events[k].pairEnds = pairEnds;
  if (byIndex && !passEvents.empty()) {
    passEventsNext = 0;
    passEventsEnds = pairEnds;
  }
}

}  // namespace physics_detail

// --- Physics2D ---

using physics_detail::ColliderProxy;
using physics_detail::ProxyOf;

Physics2D::Physics2D(Engine& engine) : engine_(engine), world_(std::make_unique<physics_detail::World>(*this)) {
  hookId_ = engine_.AddHook(FramePhase::FixedStep, [this] { Step(); });
}

// The hook captures this, so it is removed before the members, the world among them, are
// destroyed.
Physics2D::~Physics2D() { engine_.RemoveHook(hookId_); }

glm::vec2 Physics2D::Gravity() const { return physics_detail::ToGlm(world_->world.GetGravity()); }

void Physics2D::SetGravity(const glm::vec2& gravity) { world_->world.SetGravity(physics_detail::ToB2(gravity)); }

void Physics2D::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    LogLine() << "PHYSICS: layer pair (" << a << ", " << b << ") out of range 0..31";
    return;
  }
  auto& m = world_->layerMatrix;
  const auto ua = static_cast<std::size_t>(a);
  const auto ub = static_cast<std::size_t>(b);
  // Both rows change together so that the matrix stays symmetric: switching off (3, 5) clears bit
  // 5 of row 3 and bit 3 of row 5.
  if (collide) {
    m[ua] |= 1u << b;
    m[ub] |= 1u << a;
  } else {
    m[ua] &= ~(1u << b);
    m[ub] &= ~(1u << a);
  }
  // Contacts are not touched here; the next full sync filters them all once, however many pairs
  // were changed.
  world_->filterDirty = true;
}

bool Physics2D::GetLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return world_->LayersCollide(a, b);
}

void Physics2D::SyncTransforms() { world_->Sync(); }

void Physics2D::MaybeSync() {
  if (autoSync_) world_->Sync(true);
  world_->RefreshBoxes();
}

std::size_t Physics2D::BodyCount() const { return static_cast<std::size_t>(world_->world.GetBodyCount()); }

// With a time step of 0 the solver is skipped, but node changes are still taken over and triggers
// still reported. The trigger pass has to follow WriteBack, which marks the colliders the solver
// moved.
void Physics2D::Step() {
  world_->Sync();
  const float dt = engine_.GetTime().fixedDeltaTime;
  if (dt > 0.0f) world_->world.Step(dt, physics_detail::kVelocityIterations, physics_detail::kPositionIterations);
  world_->WriteBack();
  world_->FindTriggerPairs();
  DispatchTriggers();
}

void Physics2D::SendTrigger(Component& component, int kind, Collider2D& other) {
  switch (static_cast<physics_detail::TriggerKind>(kind)) {
    case physics_detail::TriggerKind::Enter:
      component.OnTriggerEnter2D(other);
      break;
    case physics_detail::TriggerKind::Stay:
      component.OnTriggerStay2D(other);
      break;
    case physics_detail::TriggerKind::Exit:
      component.OnTriggerExit2D(other);
      break;
  }
}

void Physics2D::DispatchTriggers() {
  physics_detail::World& w = *world_;
  using physics_detail::TriggerKind;
  using physics_detail::TriggerPair;
  // Handlers may disable or destroy colliders: their exits join the queue and run in this loop.
  if (w.dispatching) return;
  w.dispatching = true;
  std::vector<Handle<Component>> receivers;
  // While `live()` says the pair is still in the world, both colliders are there and `otherNow` is
  // the other one; once a handler ended it (and for exits), the handle decides, as it may be gone.
  auto deliver = [&](Node& node, TriggerKind kind, Collider2D* otherNow, const Handle<Collider2D>& other,
                     const auto& live) {
    const auto hook = static_cast<std::uint8_t>(1u << static_cast<unsigned>(kind));
    // Most nodes of a room handle no trigger hook at all: one look at the node, not at each of
    // its components.
    if ((node.TriggerHooksHandled() & hook) == 0) return;
    // Usually one component hears it: that one needs no handle, nothing runs before it.
    Component* first = nullptr;
    receivers.clear();
    for (const auto& c : node.Components()) {
      if ((c->ignoredTriggerHooks_ & hook) != 0) continue;
      if (first == nullptr) {
        first = c.get();
      } else {
        if (receivers.empty()) receivers.emplace_back(first);
        receivers.emplace_back(c.get());
      }
    }
    auto send = [&](Component* c) {
      Collider2D* o = live() ? otherNow : other.Get();
      if (o == nullptr) return false;
      // A node being deactivated refreshes its components one by one: the later ones still look
      // enabled when an earlier collider's exit goes out.
      if (c != nullptr && !c->IsMarkedForDestroy() && c->IsActiveAndEnabled() && node.ActiveInHierarchy()) {
        SendTrigger(*c, static_cast<int>(kind), *o);
      }
      return true;
    };
    if (receivers.empty()) {
      if (first != nullptr) send(first);
      return;
    }
    for (const auto& h : receivers) {
      if (!send(h.Get())) return;
    }
  };
  // Both sides of a pair; `live()` as for deliver. From the resting list, `sides` (1: pa's node,
  // 2: pb's) says which nodes handled stays at `sidesEpoch`: while no node's hooks changed since,
  // the other one needs no look. Asked for each side in turn, as the first side's handler may
  // change the second.
  auto both = [&](TriggerKind kind, const TriggerPair& pair, const auto& live, std::uint8_t sides = 3,
                  std::uint64_t sidesEpoch = 0) {
    auto wanted = [&](std::uint8_t side) {
      return (sides & side) != 0 || sidesEpoch == 0 || Node::TriggerHooksEpoch() != sidesEpoch;
    };
    if (wanted(1)) {
      if (live()) {
        deliver(*pair.pa->node, kind, pair.pb->collider, pair.cb, live);
      } else if (Collider2D* a = pair.ca.Get(); a != nullptr && pair.cb.Get() != nullptr) {
        deliver(a->node(), kind, nullptr, pair.cb, live);
      }
    }
    if (wanted(2)) {
      if (live()) {
        deliver(*pair.pb->node, kind, pair.pa->collider, pair.ca, live);
      } else if (Collider2D* b = pair.cb.Get(); b != nullptr && pair.ca.Get() != nullptr) {
        deliver(b->node(), kind, nullptr, pair.ca, live);
      }
    }
  };

  // The stays of a room at rest, straight from the pairs: a handler that ends one nulls it there.
  // QueueRestingStays takes over the rest if a handler steps the world.
  while (w.restingStaysNext != physics_detail::World::kNoRestingStays) {
    if (w.restingStaysNext >= w.heardStays.size()) {
      w.restingStaysNext = physics_detail::World::kNoRestingStays;
      break;
    }
    // The proxies of the pairs ahead are still readable: none is freed before the next trigger pass,
    // and a pass in a handler ends this loop.
    if (w.restingStaysNext + 2 * physics_detail::kPrefetchAhead < w.heardStays.size()) {
      const TriggerPair& ahead = w.heardStays[w.restingStaysNext + 2 * physics_detail::kPrefetchAhead].pair;
      physics_detail::PrefetchForRead(ahead.pa);
      physics_detail::PrefetchForRead(ahead.pb);
    }
    if (w.restingStaysNext + physics_detail::kPrefetchAhead < w.heardStays.size()) {
      const physics_detail::World::HeardStay& ahead = w.heardStays[w.restingStaysNext + physics_detail::kPrefetchAhead];
      if ((ahead.sides & 1) != 0) physics_detail::PrefetchForRead(ahead.pair.pa->node);
      if ((ahead.sides & 2) != 0) physics_detail::PrefetchForRead(ahead.pair.pb->node);
    }
    const physics_detail::World::HeardStay& heard = w.heardStays[w.restingStaysNext++];
    const std::size_t k = heard.index;
    // While no pair has left the world since the pass, every one is there as copied.
    const std::uint64_t passBefore = w.triggerPass;
    const bool untouched = w.pairEnds == w.restingStaysEnds;
    if (!untouched && w.pairs[k].Ended()) continue;
    const TriggerPair pair = heard.pair;  // a handler that steps the world changes the list
    const std::uint8_t sides = heard.sides;
    both(
        TriggerKind::Stay, pair,
        [&] { return w.pairEnds == w.restingStaysEnds || (w.triggerPass == passBefore && !w.pairs[k].Ended()); }, sides,
        w.heardStaysEpoch);
  }

  // The events of a pass that moved something, by index in the same way.
  while (w.passEventsNext != physics_detail::World::kNoRestingStays) {
    if (w.passEventsNext >= w.passEvents.size()) {
      w.passEventsNext = physics_detail::World::kNoRestingStays;
      w.passEvents.clear();
      w.passExits.clear();
      break;
    }
    const physics_detail::World::PassEvent e = w.passEvents[w.passEventsNext++];
    if (e.kind == TriggerKind::Exit) {
      const TriggerPair pair = w.passExits[e.index].pair;
      both(TriggerKind::Exit, pair, [] { return false; });
      continue;
    }
    const std::size_t k = e.index;
    const std::uint64_t passBefore = w.triggerPass;
    if (w.pairEnds != w.passEventsEnds && w.pairs[k].Ended()) continue;
    const TriggerPair pair = w.pairs[k];
    both(e.kind, pair,
         [&] { return w.pairEnds == w.passEventsEnds || (w.triggerPass == passBefore && !w.pairs[k].Ended()); });
  }

  while (w.eventsHead < w.events.size()) {
    const physics_detail::TriggerEvent ev = w.events[w.eventsHead++];
    const bool pairKept = ev.kind != TriggerKind::Exit && ev.pairEnds == w.pairEnds;
    if (ev.kind != TriggerKind::Exit && !pairKept) {
      // Ended by a handler earlier in this loop: gone, or marked ended by a collider that left.
      const auto now = std::lower_bound(w.pairs.begin(), w.pairs.end(), ev.pair);
      if (now == w.pairs.end() || ev.pair < *now || now->Ended()) continue;
    }
    // The pair as queued is still in the world while no pair has left it since.
    both(ev.kind, ev.pair, [&] { return pairKept && ev.pairEnds == w.pairEnds; });
  }
  w.events.clear();
  w.eventsHead = 0;
  w.dispatching = false;
}

// --- queries ---

namespace {

struct RawHit {
  ColliderProxy* proxy;
  glm::vec2 point;
  glm::vec2 normal;
  float distance;
};

class RayCollector final : public b2RayCastCallback {
 public:
  RayCollector(std::uint32_t mask, bool nearestOnly, float length, std::vector<RawHit>& out)
      : mask_(mask), nearestOnly_(nearestOnly), length_(length), out_(&out) {}
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    return Report(ProxyOf(fixture), point, normal, fraction);
  }
  // The triggers' tree, the way b2World::RayCast hands its fixtures on.
  float RayCastCallback(const b2RayCastInput& input, int32 id) {
    const auto* t = static_cast<const physics_detail::TriggerShape*>(tree_->GetUserData(id));
    if (!t->owner->body->body->IsEnabled()) return input.maxFraction;
    b2RayCastOutput output;
    if (!t->Shape().RayCast(&output, input, t->owner->body->body->GetTransform(), 0)) return input.maxFraction;
    const float fraction = output.fraction;
    return Report(t->owner, (1.0f - fraction) * input.p1 + fraction * input.p2, output.normal, fraction);
  }
  void SetTree(const b2DynamicTree& tree) { tree_ = &tree; }
  // How far the ray still goes: the nearest hit clips it for the next tree.
  float Reach() const { return nearestOnly_ ? nearest_ : 1.0f; }

 private:
  float Report(ColliderProxy* p, const b2Vec2& point, const b2Vec2& normal, float fraction) {
    if (p == nullptr || (LayerBit(p->node->Layer()) & mask_) == 0) return -1.0f;
    out_->push_back(RawHit{p, physics_detail::ToGlm(point), physics_detail::ToGlm(normal), fraction * length_});
    // The nearest hit clips the rest of the ray; for all hits the ray goes on.
    nearest_ = std::min(nearest_, fraction);
    return nearestOnly_ ? fraction : 1.0f;
  }

  std::uint32_t mask_;
  bool nearestOnly_;
  float length_;
  std::vector<RawHit>* out_;
  const b2DynamicTree* tree_ = nullptr;
  float nearest_ = 1.0f;
};

class PointCollector final : public b2QueryCallback {
 public:
  PointCollector(const b2Vec2& point, std::uint32_t mask, const b2DynamicTree& tree, std::vector<ColliderProxy*>& out)
      : point_(point), mask_(mask), tree_(&tree), out_(&out) {}
  bool ReportFixture(b2Fixture* fixture) override {
    Consider(ProxyOf(fixture), *fixture->GetShape(), fixture->GetBody()->GetTransform());
    return true;
  }
  // The triggers' tree.
  bool QueryCallback(int32 id) {
    const auto* t = static_cast<const physics_detail::TriggerShape*>(tree_->GetUserData(id));
    const b2Body* body = t->owner->body->body;
    if (body->IsEnabled()) Consider(t->owner, t->Shape(), body->GetTransform());
    return true;
  }

 private:
  void Consider(ColliderProxy* p, const b2Shape& shape, const b2Transform& xf) {
    if (p == nullptr || (LayerBit(p->node->Layer()) & mask_) == 0) return;
    if (std::find(out_->begin(), out_->end(), p) != out_->end()) return;
    if (shape.TestPoint(xf, point_)) out_->push_back(p);
  }

  b2Vec2 point_;
  std::uint32_t mask_;
  const b2DynamicTree* tree_;
  std::vector<ColliderProxy*>* out_;
};

void CollectPoint(physics_detail::World& w, const glm::vec2& point, std::uint32_t mask,
                  std::vector<ColliderProxy*>& out) {
  PointCollector collector(physics_detail::ToB2(point), mask, w.triggerTree, out);
  b2AABB box;
  const float pad = 1e-5f * std::max(1.0f, std::max(std::fabs(point.x), std::fabs(point.y)));
  box.lowerBound = b2Vec2(point.x - pad, point.y - pad);
  box.upperBound = b2Vec2(point.x + pad, point.y + pad);
  w.world.QueryAABB(&collector, box);
  w.triggerTree.Query(&collector, box);
}

// Equal distances are decided by id, so the result does not depend on the order in which Box2D
// reports fixtures.
bool HitBefore(const RawHit& x, const RawHit& y) {
  return x.distance < y.distance || (x.distance == y.distance && x.proxy->id < y.proxy->id);
}

// Hits from a ray that starts inside shapes, then along it; the caller picks what it needs.
bool CastRay(physics_detail::World& w, const glm::vec2& origin, const glm::vec2& direction, float distance,
             std::uint32_t mask, bool nearestOnly, std::vector<RawHit>& hits, glm::vec2& unit, float& length) {
  const float dirLength = glm::length(direction);
  if (!(dirLength > 1e-12f) || !std::isfinite(dirLength) || !std::isfinite(origin.x) || !std::isfinite(origin.y)) {
    return false;
  }
  unit = direction / dirLength;
  length = distance > 0.0f ? std::min(distance, Physics2D::kMaxRayDistance) : 0.0f;  // NaN gives 0 too

  std::vector<ColliderProxy*> inside;
  CollectPoint(w, origin, mask, inside);
  for (ColliderProxy* p : inside) hits.push_back(RawHit{p, origin, -unit, 0.0f});

  const glm::vec2 end = origin + unit * length;
  // Box2D asserts on a ray of no length.
  if (end.x != origin.x || end.y != origin.y) {
    RayCollector collector(mask, nearestOnly, length, hits);
    w.world.RayCast(&collector, physics_detail::ToB2(origin), physics_detail::ToB2(end));
    collector.SetTree(w.triggerTree);
    b2RayCastInput input;
    input.p1 = physics_detail::ToB2(origin);
    input.p2 = physics_detail::ToB2(end);
    input.maxFraction = collector.Reach();
    w.triggerTree.RayCast(&collector, input);
  }
  return true;
}

RaycastHit2D ToHit(const RawHit& raw, float length) {
  RaycastHit2D hit;
  hit.point = raw.point;
  hit.normal = raw.normal;
  hit.distance = raw.distance;
  // A ray of no length can only hit at its origin; the check avoids dividing by zero.
  hit.fraction = length > 0.0f ? std::min(1.0f, raw.distance / length) : 0.0f;
  hit.collider = raw.proxy->collider;
  hit.node = raw.proxy->node;
  return hit;
}

}  // namespace

std::optional<RaycastHit2D> Physics2D::Raycast(const glm::vec2& origin, const glm::vec2& direction, float distance,
                                               std::uint32_t layerMask) {
  MaybeSync();
  std::vector<RawHit> hits;
  glm::vec2 unit{0.0f};
  float length = 0.0f;
  if (!CastRay(*world_, origin, direction, distance, layerMask, true, hits, unit, length) || hits.empty()) {
    return std::nullopt;
  }
  return ToHit(*std::min_element(hits.begin(), hits.end(), HitBefore), length);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(const glm::vec2& origin, const glm::vec2& direction, float distance,
                                                std::uint32_t layerMask) {
  MaybeSync();
  std::vector<RawHit> hits;
  glm::vec2 unit{0.0f};
  float length = 0.0f;
  std::vector<RaycastHit2D> out;
  if (!CastRay(*world_, origin, direction, distance, layerMask, false, hits, unit, length)) return out;
  // One hit per collider (a split polygon reports each piece it crosses): its nearest.
  std::sort(hits.begin(), hits.end(), HitBefore);
  std::vector<const ColliderProxy*> seen;
  for (const RawHit& h : hits) {
    if (std::find(seen.begin(), seen.end(), h.proxy) != seen.end()) continue;
    seen.push_back(h.proxy);
    out.push_back(ToHit(h, length));
  }
  return out;
}

// Where several colliders cover the point, the one with the lowest instance id is returned.
Collider2D* Physics2D::OverlapPoint(const glm::vec2& point, std::uint32_t layerMask) {
  const std::vector<Collider2D*> all = OverlapPointAll(point, layerMask);
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(const glm::vec2& point, std::uint32_t layerMask) {
  MaybeSync();
  std::vector<ColliderProxy*> found;
  if (std::isfinite(point.x) && std::isfinite(point.y)) CollectPoint(*world_, point, layerMask, found);
  std::sort(found.begin(), found.end(), [](const ColliderProxy* a, const ColliderProxy* b) { return a->id < b->id; });
  std::vector<Collider2D*> out;
  out.reserve(found.size());
  for (const ColliderProxy* p : found) out.push_back(p->collider);
  return out;
}

}  // namespace engine
