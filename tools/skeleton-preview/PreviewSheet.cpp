/*
 * Draws posed skeletons onto a canvas, either as a sheet of animations over time or as a grid of
 * differently dressed figures. Sprites come from atlas manifests loaded beforehand, and a look
 * names the skins worn and the colours of slots. For each cell a skin is put together with the
 * face swaps due at that time, set on the one skeleton the cells share, posed, and only then
 * turned into quads and drawn. The framing is worked out once before drawing, so the cells of a
 * canvas have the same scale and centre.
 */
#include "tools/skeleton-preview/PreviewSheet.h"

#include <stb_image.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/assets/AssetManager.h"
#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonGeometry.h"
#include "tools/atlas/TextRasteriser.h"

namespace preview {
namespace {

// Takes "#rrggbb" or "#rrggbbaa"; without the last pair alpha keeps its 1. "#f8d0b0" gives 248,
// 208 and 176 over 255, about 0.97, 0.82 and 0.69. When ok comes back false the colour may be half
// filled, so callers must test ok first.
glm::vec4 ParseColour(const std::string& text, bool& ok) {
  ok = (text.size() == 7 || text.size() == 9) && text[0] == '#';
  glm::vec4 c(1.0f);
  for (std::size_t i = 0; ok && i * 2 + 1 < text.size(); ++i) {
    // Read in place: no copy of the two digits, and nothing but hex digits is taken.
    const char* first = text.data() + 1 + i * 2;
    unsigned v = 0;
    const auto [last, error] = std::from_chars(first, first + 2, v, 16);
    // The test on last catches a pair such as "4g", where from_chars stops after one digit without
    // an error.
    if (error != std::errc() || last != first + 2) ok = false;
    c[static_cast<int>(i)] = static_cast<float>(v) / 255.0f;
  }
  return c;
}

// Face swaps that events of the animation have put on by `time`: "turnon_Eye" + suffix wears
// "Eye/Eye" + suffix until "turnoff_Eye" + the same suffix, as the game does.
std::map<std::string, std::string> FaceSwaps(const engine::Animation& animation, float time) {
  std::map<std::string, std::string> swaps;
  for (const engine::Event& e : animation.Events()) {
    // Stopping at the first later event relies on the events being in order of time. The tolerance
    // lets an event at the very time of the frame count even if that time falls a rounding error
    // short.
    if (e.time > time + 1e-5f) break;
    for (const char* kind : {"Eye", "Mouth"}) {
      const std::string on = std::string("turnon_") + kind;
      const std::string off = std::string("turnoff_") + kind;
      const std::string skin = std::string(kind) + "/" + kind;
      if (e.name.rfind(on, 0) == 0 && e.name.size() > on.size()) swaps[kind] = skin + e.name.substr(on.size());
      if (e.name.rfind(off, 0) == 0 && swaps[kind] == skin + e.name.substr(off.size())) swaps.erase(kind);
    }
  }
  return swaps;
}

// A swap only replaces a skin of a group the look already wears: with "Eye/Eye1" worn and Eye
// swapped to "Eye/Eye3", the latter goes on in its place, while a look with no Eye skin gets none.
// Names the skeleton does not have are passed over.
std::shared_ptr<const engine::Skin> Wear(const engine::SkeletonData& data, const Look& look,
                                         const std::map<std::string, std::string>& swaps) {
  auto skin = std::make_shared<engine::Skin>("character-combined");
  for (const std::string& name : look.skins) {
    std::string worn = name;
    const std::string group = name.substr(0, name.find('/'));
    if (auto it = swaps.find(group); it != swaps.end()) worn = it->second;
    if (auto s = data.FindSkin(worn)) skin->AddSkin(*s);
  }
  return skin;
}

// Starts from the setup pose because one skeleton is posed again and again, and what the last
// animation moved would otherwise linger. The look's colours go on after the reset, so that it
// cannot undo them, and before the animation, which can still change them. World transforms come
// last, as they follow from the finished local pose. Callers set the skin beforehand.
void Pose(engine::Skeleton& skeleton, const Look& look, const engine::Animation* animation, float time) {
  skeleton.SetBonesToSetupPose();
  skeleton.SetSlotsToSetupPose();
  for (const auto& [slot, colour] : look.slotColours)
    skeleton.SetSlotColor(slot, engine::Color{colour.r, colour.g, colour.b, colour.a});
  // Not looped, so that a frame at the very end shows the last pose rather than the first.
  if (animation != nullptr) animation->Apply(skeleton, time, false);
  skeleton.UpdateWorldTransform();
}

// How world space maps to a cell: centre is the world point shown in the cell's middle, scale the
// pixels to a world unit.
struct Frame {
  glm::vec2 centre{0.0f};
  float scale = 1.0f;
};

void DrawFigure(Canvas& canvas, const engine::Skeleton& skeleton, const AtlasSprites& sprites, glm::vec2 cellOrigin,
                float cell, const Frame& frame, bool bones) {
  engine::SkeletonGeometry geometry;
  geometry.Build(skeleton, glm::mat4(1.0f));
  // World y points up and canvas y down, hence the minus. With a cell of 200 at (170, 0), centre
  // (0, 1) and scale 100, the world point (0.5, 2) lands at x = 170 + 100 + 50 = 320 and y = 0 +
  // 100 - 100 = 0.
  auto toPixels = [&](glm::vec2 world) {
    const glm::vec2 p = (world - frame.centre) * frame.scale;
    return glm::vec2(cellOrigin.x + cell * 0.5f + p.x, cellOrigin.y + cell * 0.5f - p.y);
  };
  for (const auto& quad : geometry.Quads()) {
    std::array<glm::vec2, 4> corners;
    for (std::size_t i = 0; i < 4; ++i) corners[i] = toPixels(glm::vec2(quad.corners[i]));
    const glm::vec4 tint(quad.color.r, quad.color.g, quad.color.b, quad.color.a);
    if (const Texture* t = sprites.Find(quad.attachment->Sprite())) {
      TextureQuad(canvas, corners, *t, tint);
    } else {
      FillQuad(canvas, corners, {1.0f, 0.0f, 1.0f, 0.6f});  // a missing sprite shows loudly
    }
  }
  if (!bones) return;
  for (const engine::Bone& bone : skeleton.Bones())
    Dot(canvas, toPixels(bone.WorldPosition()), 2.0f, {0.8f, 0.1f, 0.1f, 1.0f});
}

// One framing for every pose drawn, so that sizes compare across the sheet.
Frame FrameFor(engine::Skeleton& skeleton, const Look& look,
               const std::vector<std::pair<const engine::Animation*, float>>& poses, float cell) {
  glm::vec2 low(std::numeric_limits<float>::max());
  glm::vec2 high(std::numeric_limits<float>::lowest());
  engine::SkeletonGeometry geometry;
  for (const auto& [animation, time] : poses) {
    // Measures the skin the caller has set, so face swaps do not count towards the box. The
    // skeleton is left in the last pose tried and must be posed again before drawing.
    Pose(skeleton, look, animation, time);
    geometry.Build(skeleton, glm::mat4(1.0f));
    for (const auto& quad : geometry.Quads()) {
      for (const glm::vec3& c : quad.corners) {
        low = glm::min(low, glm::vec2(c));
        high = glm::max(high, glm::vec2(c));
      }
    }
  }
  // The box began inverted, so low still above high means no quad was met. It then shrinks to the
  // origin, and the least extent keeps the division below finite.
  if (low.x > high.x) low = high = glm::vec2(0.0f);
  const glm::vec2 extent = glm::max(high - low, glm::vec2(1e-3f));
  Frame f;
  f.centre = (low + high) * 0.5f;
  // The longer side fills nine tenths of the cell: for a cell of 200 and a box of 1.5 by 3, 180 /
  // 3 = 60 pixels a unit.
  f.scale = (cell * 0.9f) / std::max(extent.x, extent.y);
  return f;
}

// x and y are the top-left of the text. The mask holds only coverage, which scales the colour's
// alpha. Without fonts nothing is drawn and the sheet still comes out.
void Label(Canvas& canvas, const atlas::TextRasteriser& text, const std::string& s, float px, int x, int y,
           glm::vec4 colour) {
  if (!text.HasFonts()) return;
  const atlas::TextMask mask = text.Render(s, px);
  for (int row = 0; row < mask.height; ++row) {
    for (int col = 0; col < mask.width; ++col) {
      const float a = static_cast<float>(mask.alpha[static_cast<std::size_t>(row * mask.width + col)]) / 255.0f;
      if (a > 0.0f) canvas.Blend(x + col, y + row, {colour.r, colour.g, colour.b, colour.a * a});
    }
  }
}

}  // namespace

// Can be called for several manifests, whose sprites share one table; a name seen before is
// replaced by the newer sprite. Pages are loaded first, since each sprite keeps a pointer to its
// page's pixels.
engine::Status AtlasSprites::Add(const std::filesystem::path& manifest) {
  auto text = engine::AssetManager::ReadFile(manifest);
  if (!text) return engine::Error{text.error()};
  auto doc = engine::ParseJson(*text, manifest.generic_string());
  if (!doc) return engine::Error{doc.error()};
  const engine::JsonValue& root = **doc;
  if (!root.IsObject() || !root.HasMember("pages") || !root["pages"].IsArray() || !root.HasMember("sprites") ||
      !root["sprites"].IsObject()) {
    return engine::Error{manifest.generic_string() + ": not an atlas manifest"};
  }
  // Page numbers in a manifest count from its own first page. With two pages already loaded,
  // "page": 1 here means pages_[2 + 1].
  const std::size_t firstPage = pages_.size();
  for (const auto& page : root["pages"].GetArray()) {
    const std::filesystem::path file = manifest.parent_path() / page.GetString();
    Page p;
    int channels = 0;
    std::uint8_t* pixels = stbi_load(file.c_str(), &p.width, &p.height, &channels, 4);
    if (pixels == nullptr) return engine::Error{file.generic_string() + ": cannot be read"};
    // The page owns the pixels and frees them with stb's own function. Sprites point at this
    // block, not at the Page, so pages_ may grow without breaking them.
    p.pixels.reset(pixels, stbi_image_free);
    pages_.push_back(std::move(p));
  }
  for (auto it = root["sprites"].MemberBegin(); it != root["sprites"].MemberEnd(); ++it) {
    const engine::JsonValue& s = it->value;
    const std::size_t page = firstPage + static_cast<std::size_t>(s["page"].GetInt());
    if (page >= pages_.size()) continue;
    const Page& p = pages_[page];
    sprites_[it->name.GetString()] =
        Texture{p.width, p.height, p.pixels.get(), s["x"].GetInt(), s["y"].GetInt(), s["w"].GetInt(), s["h"].GetInt()};
  }
  return {};
}

const Texture* AtlasSprites::Find(const std::string& name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second;
}

// Only "pick" must be there. Missing colour lists stay empty, which later means no tint for that
// group, while one bad colour fails the whole file.
engine::Result<LookRules> ReadLookRules(const std::filesystem::path& file) {
  auto text = engine::AssetManager::ReadFile(file);
  if (!text) return engine::Error{text.error()};
  auto doc = engine::ParseJson(*text, file.generic_string());
  if (!doc) return engine::Error{doc.error()};
  const engine::JsonValue& root = **doc;
  LookRules rules;
  const std::string where = file.generic_string();
  if (!root.IsObject() || !root.HasMember("pick") || !root["pick"].IsArray())
    return engine::Error{where + ": needs \"pick\", a list"};
  for (const auto& p : root["pick"].GetArray()) {
    if (!p.IsString()) return engine::Error{where + ": pick: entries are strings"};
    rules.pick.emplace_back(p.GetString());
  }
  for (auto [key, list] :
       {std::pair{"tones", &rules.tones}, std::pair{"hair", &rules.hair}, std::pair{"eyes", &rules.eyes}}) {
    if (!root.HasMember(key)) continue;
    for (const auto& c : root[key].GetArray()) {
      bool ok = false;
      const glm::vec4 colour = c.IsString() ? ParseColour(c.GetString(), ok) : glm::vec4(1.0f);
      if (!ok) return engine::Error{engine::Concat(where, ": ", key, ": colours are \"#rrggbb\"")};
      list->push_back(colour);
    }
  }
  if (root.HasMember("variant") && root["variant"].IsObject()) {
    const auto& v = root["variant"];
    if (v.HasMember("word") && v["word"].IsString()) rules.variantWord = v["word"].GetString();
    if (v.HasMember("chance") && v["chance"].IsNumber())
      rules.variantChance = static_cast<float>(v["chance"].GetDouble());
  }
  return rules;
}

// Colours a look whose skins are already chosen, taking the first entry of each list, so nothing
// here is random; RandomLook draws its colours itself.
void ColourLook(const engine::SkeletonData& data, const LookRules& rules, Look& look) {
  for (const std::string& name : look.skins) {
    auto skin = data.FindSkin(name);
    if (!skin) continue;
    const std::string group = name.substr(0, name.find('/'));
    const std::vector<std::int32_t> slots = skin->SlotIndicesOfAttachments();
    // Hair whose name lacks the word counts as a variant with colours of its own and gets no tint.
    // With the word "Fill", "Hair_Back/Fill" is tinted and "Hair_Back/3" is left alone.
    const bool variant = !rules.variantWord.empty() && name.find(rules.variantWord) == std::string::npos &&
                         (group == "Hair_Back" || group == "Hair_Front");
    if (group == "Body" && !rules.tones.empty()) {
      for (std::int32_t s : slots) look.slotColours[s] = rules.tones.front();
    } else if ((group == "Hair_Back" || group == "Hair_Front") && !variant && !rules.hair.empty()) {
      for (std::int32_t s : slots) look.slotColours[s] = rules.hair.front();
    } else if (group == "Eye" && slots.size() >= 4 && !rules.eyes.empty()) {
      // Only the third and fourth slots in the skin's list take the eye colour; a skin with fewer
      // than four is not tinted at all.
      look.slotColours[slots[2]] = rules.eyes.front();
      look.slotColours[slots[3]] = rules.eyes.front();
    }
  }
}

// All randomness comes from the generator passed in, so the order of the draws matters: adding or
// moving one can change the look a given seed leads to.
Look RandomLook(const engine::SkeletonData& data, const LookRules& rules, const AtlasSprites& sprites,
                std::mt19937& random) {
  std::map<std::string, std::vector<std::string>> withIcon;
  std::map<std::string, std::vector<std::string>> all;
  for (const auto& skin : data.Skins()) {
    const std::string& name = skin->Name();
    const std::size_t slash = name.find('/');
    if (slash == std::string::npos) continue;
    const std::string group = name.substr(0, slash);
    all[group].push_back(name);
    std::string icon = name;
    std::replace(icon.begin(), icon.end(), '/', '-');
    // An icon is named like its skin with a dash: "Hat/Hat2" looks for "Hat-Hat2". The rig tool
    // makes no icons for recoloured variants, so a group with icons offers its base items here.
    if (sprites.Has(icon)) withIcon[group].push_back(name);
  }
  auto chance = [&](float p) { return std::uniform_real_distribution<float>(0.0f, 1.0f)(random) < p; };
  auto pickOne = [&](const std::vector<std::string>& list) {
    return list[std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(random)];
  };

  Look look;
  std::map<std::string, std::string> chosen;
  for (const std::string& entry : rules.pick) {
    std::vector<std::string> alternatives;
    // Splits the entry at '|' into alternatives, of which one is worn: "Jumpsuit|Shirt+Jacket?"
    // gives "Jumpsuit" and "Shirt+Jacket?", each picked half the time.
    for (std::size_t start = 0;;) {
      const std::size_t bar = entry.find('|', start);
      alternatives.push_back(entry.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
    const std::string alternative = pickOne(alternatives);
    for (std::size_t start = 0;;) {
      const std::size_t plus = alternative.find('+', start);
      std::string group = alternative.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
      const bool optional = !group.empty() && group.back() == '?';
      if (optional) group.pop_back();
      // Groups without icons fall back to all their skins. Looking up an unknown group makes an
      // empty list, which is then passed over. A later entry naming the same group replaces the
      // earlier choice.
      const auto& list = withIcon[group].empty() ? all[group] : withIcon[group];
      if (!list.empty() && !(optional && chance(0.5f))) chosen[group] = pickOne(list);
      if (plus == std::string::npos) break;
      start = plus + 1;
    }
  }
  // Drawn once, ahead of the loop, so that back and front hair match; the variant number below is
  // shared likewise.
  const glm::vec4 hair = rules.hair.empty()
                             ? glm::vec4(1.0f)
                             : rules.hair[std::uniform_int_distribution<std::size_t>(0, rules.hair.size() - 1)(random)];
  const bool hairVariant = !rules.variantWord.empty() && chance(rules.variantChance);
  const std::string variantNumber = std::to_string(std::uniform_int_distribution<int>(1, 6)(random));
  for (auto& [group, name] : chosen) {
    bool tinted = true;
    if (hairVariant && (group == "Hair_Back" || group == "Hair_Front")) {
      std::string variant = name;
      // With the word "Fill" and number 3, "Hair_Front/Fill" becomes "Hair_Front/3". If the
      // skeleton has no such skin, the base one stays and takes the tint.
      if (const std::size_t at = variant.find(rules.variantWord); at != std::string::npos) {
        variant.replace(at, rules.variantWord.size(), variantNumber);
        if (data.FindSkin(variant)) {
          name = variant;
          tinted = false;
        }
      }
    }
    look.skins.push_back(name);
    auto skin = data.FindSkin(name);
    if (!skin) continue;
    const std::vector<std::int32_t> slots = skin->SlotIndicesOfAttachments();
    if (group == "Body" && !rules.tones.empty()) {
      const glm::vec4 tone = rules.tones[std::uniform_int_distribution<std::size_t>(0, rules.tones.size() - 1)(random)];
      for (std::int32_t s : slots) look.slotColours[s] = tone;
    } else if ((group == "Hair_Back" || group == "Hair_Front") && tinted && !rules.hair.empty()) {
      for (std::int32_t s : slots) look.slotColours[s] = hair;
    } else if (group == "Eye" && slots.size() >= 4 && !rules.eyes.empty()) {
      const glm::vec4 eye = rules.eyes[std::uniform_int_distribution<std::size_t>(0, rules.eyes.size() - 1)(random)];
      look.slotColours[slots[2]] = eye;
      look.slotColours[slots[3]] = eye;
    }
  }
  // The body first, clothes over it, in the skeleton's group order as the game assembles.
  static const std::vector<std::string> order = {"Body",      "Eye",        "Eyebrow",  "Mouth", "Cheek",
                                                 "Hair_Back", "Hair_Front", "Hat",      "Wing",  "Shirt",
                                                 "Jacket",    "Skirt",      "Jumpsuit", "Shoe",  "Collar"};
  // The skins arrive in order of group name from the map. A group missing from the list gets rank
  // 15, one past Collar, and goes last; the stable sort keeps such groups in name order.
  std::stable_sort(look.skins.begin(), look.skins.end(), [&](const std::string& a, const std::string& b) {
    auto rank = [&](const std::string& n) {
      auto it = std::find(order.begin(), order.end(), n.substr(0, n.find('/')));
      return it - order.begin();
    };
    return rank(a) < rank(b);
  });
  return look;
}

engine::Result<Canvas> RenderAnimationSheet(const std::shared_ptr<const engine::SkeletonData>& data,
                                            const AtlasSprites& sprites, const Look& look,
                                            const atlas::TextRasteriser& text, const SheetOptions& options) {
  std::vector<const engine::Animation*> rows;
  if (options.animations.empty()) {
    for (const auto& a : data->Animations()) rows.push_back(&a);
  } else {
    for (const std::string& name : options.animations) {
      const engine::Animation* a = data->FindAnimation(name);
      if (a == nullptr) return engine::Error{engine::Concat("no animation '", name, "'")};
      rows.push_back(a);
    }
  }
  if (rows.empty()) return engine::Error{"the skeleton has no animations"};
  const int frames = std::max(1, options.frames);
  auto timeOf = [&](const engine::Animation* a, int i) {
    // Five frames of a 2 second animation fall at 0, 0.5, 1, 1.5 and 2. A single frame shows time
    // 0, which also avoids dividing by zero.
    return frames == 1 ? 0.0f : a->Duration() * static_cast<float>(i) / static_cast<float>(frames - 1);
  };
  engine::Skeleton skeleton(data);
  skeleton.SetSkin(Wear(*data, look, {}));
  std::vector<std::pair<const engine::Animation*, float>> poses;
  for (const auto* a : rows) {
    for (int i = 0; i < frames; ++i) poses.emplace_back(a, timeOf(a, i));
  }
  const float cell = static_cast<float>(options.cell);
  const Frame frame = FrameFor(skeleton, look, poses, cell);
  const int labelWidth = 170;
  Canvas canvas(labelWidth + options.cell * frames, options.cell * static_cast<int>(rows.size()));
  canvas.Fill({0.95f, 0.93f, 0.89f, 1.0f});
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const float y = static_cast<float>(r) * cell;
    if (r % 2 == 1)
      FillQuad(canvas,
               {glm::vec2(0, y + cell), glm::vec2(static_cast<float>(canvas.width), y + cell),
                glm::vec2(static_cast<float>(canvas.width), y), glm::vec2(0, y)},
               {0.0f, 0.0f, 0.0f, 0.04f});
    Label(canvas, text, rows[r]->Name(), 18.0f, 10, static_cast<int>(y + cell * 0.5f - 16.0f),
          {0.24f, 0.17f, 0.21f, 1.0f});
    Label(canvas, text, engine::Concat(std::round(rows[r]->Duration() * 1000.0f) / 1000.0f, " s"), 14.0f, 10,
          static_cast<int>(y + cell * 0.5f + 6.0f), {0.45f, 0.4f, 0.42f, 1.0f});
    for (int i = 0; i < frames; ++i) {
      const float t = timeOf(rows[r], i);
      // Dressed anew in each frame, since the face depends on the time, and before Pose, so that
      // the pose is built on this frame's skin.
      skeleton.SetSkin(Wear(*data, look, FaceSwaps(*rows[r], t)));
      Pose(skeleton, look, rows[r], t);
      const glm::vec2 origin(static_cast<float>(labelWidth) + static_cast<float>(i) * cell, y);
      DrawFigure(canvas, skeleton, sprites, origin, cell, frame, options.bones);
      // The floor line: where the figure's origin stands.
      const float floorY = y + cell * 0.5f + frame.centre.y * frame.scale;
      // World y = 0 put through the same mapping as the figure: in the top row, with a cell of
      // 160, centre.y = 1 and scale 60, it lies at 80 + 60 = 140.
      Line(canvas, {origin.x + 4.0f, floorY}, {origin.x + cell - 4.0f, floorY}, 1.0f, {0.6f, 0.5f, 0.5f, 0.5f});
    }
  }
  return canvas;
}

engine::Result<Canvas> RenderLookGrid(const std::shared_ptr<const engine::SkeletonData>& data,
                                      const AtlasSprites& sprites, const std::vector<Look>& looks,
                                      const std::vector<std::string>& animations, int columns, int cell,
                                      const atlas::TextRasteriser& text) {
  if (looks.empty()) return engine::Error{"no looks to draw"};
  columns = std::max(1, columns);
  // Rounded up, so 7 looks in 3 columns need (7 + 2) / 3 = 3 rows.
  const int rowsCount = (static_cast<int>(looks.size()) + columns - 1) / columns;
  Canvas canvas(columns * cell, rowsCount * cell);
  canvas.Fill({0.95f, 0.93f, 0.89f, 1.0f});
  engine::Skeleton skeleton(data);
  // A standing figure fills the cell the same way in every look.
  skeleton.SetSkin(Wear(*data, looks.front(), {}));
  // Measured on the first look in its setup pose. The 0.8 here and FrameFor's own 0.9 let the
  // figure fill 0.72 of the cell, leaving room for limbs an animation moves outwards.
  const Frame frame = FrameFor(skeleton, looks.front(), {{nullptr, 0.0f}}, static_cast<float>(cell) * 0.8f);
  for (std::size_t i = 0; i < looks.size(); ++i) {
    // The names are used in turn, so with four of them the fifth look starts over. No names, or
    // one the skeleton lacks, gives the setup pose without a label.
    const engine::Animation* animation =
        animations.empty() ? nullptr : data->FindAnimation(animations[i % animations.size()]);
    const float t = animation != nullptr ? animation->Duration() * 0.4f : 0.0f;
    skeleton.SetSkin(
        Wear(*data, looks[i], animation != nullptr ? FaceSwaps(*animation, t) : std::map<std::string, std::string>{}));
    Pose(skeleton, looks[i], animation, t);
    const glm::vec2 origin(static_cast<float>(static_cast<int>(i) % columns * cell),
                           static_cast<float>(static_cast<int>(i) / columns * cell));
    DrawFigure(canvas, skeleton, sprites, origin, static_cast<float>(cell), frame, false);
    if (animation != nullptr)
      Label(canvas, text, animation->Name(), 13.0f, static_cast<int>(origin.x) + 6, static_cast<int>(origin.y) + 4,
            {0.45f, 0.4f, 0.42f, 1.0f});
  }
  return canvas;
}

}  // namespace preview
