/*
 * Builds a small scene that exercises sorting, masking, light, flips, rotation and particles, with
 * artwork generated in code. BuildRenderDemoScene first registers the sprites under "Demo/" keys,
 * then creates a camera and a room whose nodes refer to those keys. AddSprite covers the common
 * case of a child node with one renderer and returns the node for further changes. The keys are
 * plain strings repeated in both halves, so a renamed sprite has to be changed in both.
 */
#include "engine/render/RenderDemo.h"

#include <string>

#include "engine/render/Camera.h"
#include "engine/render/GlobalLight2D.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// An arrow pointing right on a transparent page, so that flips and turns show.
Image ArrowImage() {
  // A new Image is zero-filled, so the pixels skipped below stay fully transparent.
  Image image(64, 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 64; ++x) {
      // Distance from the horizontal centre line, mirrored so that rows 15 and 16 both give 0 and
      // rows 0 and 31 both give 15.
      const int dy = y < 16 ? 15 - y : y - 16;
      const bool shaft = x < 40 && dy < 5;
      // The head narrows from full height to nothing: at x = 40 the limit is 24 * 16 / 24 = 16, at
      // x = 62 it is 1, and at x = 63 integer division makes it 0.
      const bool head = x >= 40 && dy < (64 - x) * 16 / 24;
      if (!shaft && !head) continue;
      std::uint8_t* p = image.Pixel(x, y);
      // Red rises from 120 to 246 and blue falls from 200 to 74 across the 64 columns, so both
      // stay within a byte and the two ends are easy to tell apart.
      p[0] = static_cast<std::uint8_t>(120 + x * 2);
      p[1] = 40;
      p[2] = static_cast<std::uint8_t>(200 - x * 2);
      p[3] = 255;
    }
  }
  return image;
}

// A soft round dot for the particles.
Image DotImage() {
  Image image(16, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // The centre of a 16 pixel side lies between pixels 7 and 8, hence 7.5.
      const float dx = static_cast<float>(x) - 7.5f;
      const float dy = static_cast<float>(y) - 7.5f;
      // Squared distance over a squared radius of 8, so d reaches 1 at the rim. The four middle
      // pixels get 0.5 / 64, an alpha of 253; a corner gets about 1.76 and is cut to 0, which also
      // keeps the cast from seeing a negative value.
      const float d = (dx * dx + dy * dy) / 64.0f;
      std::uint8_t* p = image.Pixel(x, y);
      p[0] = p[1] = p[2] = 255;
      p[3] = d >= 1.0f ? 0 : static_cast<std::uint8_t>((1.0f - d) * 255.0f);
    }
  }
  return image;
}

// The position is local to parent, so children of the box and the character move with them.
Node* AddSprite(Node& parent, const std::string& name, const std::string& sprite, glm::vec3 position,
                std::int32_t order = 0) {
  Node* node = parent.CreateChild(name);
  node->SetLocalPosition(position);
  auto* renderer = node->AddComponent<SpriteRenderer>();
  renderer->SetSprite(AssetRef{sprite});
  renderer->SetSortingOrder(order);
  return node;
}

}  // namespace

Node* BuildRenderDemoScene(Scene& scene) {
  Sprites& sprites = scene.GetEngine().Module<Sprites>();
  sprites.AddSolidSprite("Demo/Wall", 1800, 1000, Color{0.93f, 0.87f, 0.74f, 1.0f});
  sprites.AddSolidSprite("Demo/Floor", 1800, 260, Color{0.55f, 0.38f, 0.25f, 1.0f}, 100.0f, {0.5f, 1.0f});
  sprites.AddSolidSprite("Demo/Shelf", 600, 30, Color{0.45f, 0.30f, 0.20f, 1.0f});
  sprites.AddSolidSprite("Demo/BoxBack", 300, 200, Color{0.35f, 0.55f, 0.80f, 1.0f}, 100.0f, {0.5f, 0.0f});
  sprites.AddSolidSprite("Demo/BoxOpening", 260, 200, Color{1.0f, 1.0f, 1.0f, 1.0f}, 100.0f, {0.5f, 0.0f});
  sprites.AddSolidSprite("Demo/BoxFront", 300, 70, Color{0.25f, 0.42f, 0.68f, 1.0f}, 100.0f, {0.5f, 0.0f});
  sprites.AddSolidSprite("Demo/Ball", 90, 90, Color{0.90f, 0.25f, 0.30f, 1.0f});
  sprites.AddSolidSprite("Demo/Book", 60, 180, Color{0.30f, 0.70f, 0.35f, 1.0f}, 100.0f, {0.5f, 0.0f});
  sprites.AddSolidSprite("Demo/Body", 120, 220, Color{0.95f, 0.70f, 0.20f, 1.0f}, 100.0f, {0.5f, 0.0f});
  sprites.AddSolidSprite("Demo/Head", 100, 100, Color{0.98f, 0.80f, 0.65f, 1.0f});
  sprites.AddSolidSprite("Demo/Post", 50, 400, Color{0.50f, 0.20f, 0.60f, 1.0f}, 100.0f, {0.5f, 0.0f});
  sprites.AddImageSprite("Demo/Arrow", ArrowImage(), 50.0f);
  sprites.AddImageSprite("Demo/Dot", DotImage(), 100.0f);

  // The camera is created beside the room, not under it, so the node returned at the end does not
  // contain it. Its z of -20 lies below that of everything placed in the room.
  Node* cameraNode = scene.CreateNode("DemoCamera");
  cameraNode->SetTag(Camera::kMainCameraTag);
  cameraNode->SetPosition({0.0f, 0.0f, -20.0f});
  auto* camera = cameraNode->AddComponent<Camera>();
  camera->SetBackgroundColor(Color{0.60f, 0.80f, 0.95f, 1.0f});

  Node* room = scene.CreateNode("RenderDemo");
  // Full red with slightly less green and blue gives a warm tint: the wall's blue of 0.74 is drawn
  // at about 0.65, while its red is unchanged.
  room->AddComponent<GlobalLight2D>()->SetColor(Color{1.0f, 0.95f, 0.88f, 1.0f});
  // The backdrop uses negative orders, wall then floor then shelf, leaving zero and up for what
  // stands in front.
  AddSprite(*room, "Wall", "Demo/Wall", {0.0f, 0.5f, 10.0f}, -100);
  AddSprite(*room, "Floor", "Demo/Floor", {0.0f, -2.4f, 9.0f}, -90);
  AddSprite(*room, "Shelf", "Demo/Shelf", {-5.0f, 1.0f, 1.0f}, -10);

  // The box: its mask is its opening, so the ball that pokes through the side and the book that
  // sticks out of the top are cut off at the opening, and the front lip draws over both.
  Node* box = room->CreateChild("Box");
  box->SetLocalPosition({-5.0f, 1.15f, 1.15f});
  // The group makes the orders 0, 1 and 2 below count within the box only: back, toys, front lip.
  box->AddComponent<SortingGroup>();
  box->AddComponent<SpriteMask>()->SetSprite(AssetRef{"Demo/BoxOpening"});
  AddSprite(*box, "Back", "Demo/BoxBack", {0.0f, 0.0f, 0.0f}, 0);
  // Positions are relative to the box, so the ball at x = -1.25 ends up at -6.25 in the room.
  for (auto [name, sprite, pos] : {std::tuple{"Ball", "Demo/Ball", glm::vec3(-1.25f, 1.2f, 0.0f)},
                                   std::tuple{"Book", "Demo/Book", glm::vec3(0.6f, 0.6f, 0.0f)}}) {
    Node* toy = AddSprite(*box, name, sprite, pos, 1);
    // Clipping is switched on per renderer, and only for the toys; a toy added without this call
    // would not be given the box's mask.
    toy->GetComponent<SpriteRenderer>()->SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
  }
  AddSprite(*box, "Front", "Demo/BoxFront", {0.0f, 0.0f, 0.0f}, 2);

  // A character in one sorting group: a post at order 5 stands in front of the whole character even
  // though the head's own order (10) is higher.
  Node* character = room->CreateChild("Character");
  character->SetLocalPosition({0.0f, -2.4f, -2.4f});
  character->AddComponent<SortingGroup>()->SetSortingOrder(0);
  AddSprite(*character, "Body", "Demo/Body", {0.0f, 0.0f, 0.0f}, 0);
  AddSprite(*character, "Head", "Demo/Head", {0.0f, 2.6f, 0.0f}, 10);
  AddSprite(*room, "Post", "Demo/Post", {0.3f, -2.6f, -2.6f}, 5);

  // The same arrow as drawn, mirrored and turned.
  AddSprite(*room, "Arrow", "Demo/Arrow", {3.0f, 3.0f, 0.0f}, 20);
  Node* mirrored = AddSprite(*room, "ArrowFlipped", "Demo/Arrow", {3.0f, 1.8f, 0.0f}, 20);
  mirrored->GetComponent<SpriteRenderer>()->SetFlipX(true);
  Node* turned = AddSprite(*room, "ArrowTurned", "Demo/Arrow", {6.0f, 2.4f, 0.0f}, 20);
  // A turn of 30 degrees about z, the axis that keeps the arrow in the picture plane.
  turned->SetLocalEulerAngles({0.0f, 0.0f, 30.0f});

  Node* fountain = room->CreateChild("Fountain");
  fountain->SetLocalPosition({5.0f, -2.0f, -2.0f});
  // playOnAwake is on by default and the burst goes out when Start calls Play, so the settings
  // have to be in place by then. Duration stays at 0, which lets the rate run until Stop.
  auto* emitter = fountain->AddComponent<ParticleEmitter>();
  emitter->SetSprite(AssetRef{"Demo/Dot"});
  emitter->SetBurstCount(30);
  emitter->SetRatePerSecond(40.0f);
  // At 40 per second and 1.6 s of life about 64 particles are alive in the steady state, or about
  // 94 while the burst of 30 still lives, well under the default limit of 500.
  emitter->SetLifetime(1.6f);
  emitter->SetStartSpeed(5.0f, 1.0f);
  // A spread of 40 around straight up gives angles from 70 to 110 degrees, with speeds from 4 to
  // 6.
  emitter->SetDirection(90.0f, 40.0f);
  emitter->SetSizeOverLife(0.35f, 0.1f);
  // Alpha ends at 0, so particles fade out before they are removed instead of vanishing abruptly.
  emitter->SetColorOverLife(Color{0.4f, 0.8f, 1.0f, 1.0f}, Color{1.0f, 1.0f, 1.0f, 0.0f});
  emitter->SetGravity({0.0f, -6.0f});
  emitter->SetSortingOrder(30);
  return room;
}

}  // namespace engine
