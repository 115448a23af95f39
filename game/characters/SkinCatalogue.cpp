/*
 * Turns the authored JSON into the run's shared skin list. Parse reads names, colours and sizes
 * into a SkinCatalogueData, and BuildSkinList hands a copy of its name lists, with the sprite
 * names added, to the editor, which fills a new SkinList from the skeleton. Get chains these steps
 * on first use and remembers the outcome, failure included, so the sprites have to be loaded
 * before the first call. CheckOfferedIcons inspects a finished list and changes nothing.
 */
#include "game/characters/SkinCatalogue.h"

#include "engine/assets/AssetManager.h"
#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/render/Sprites.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/skeleton/SkeletonFigure.h"

namespace {

constexpr std::string_view kOutsideWord = "Outside";

// Appends to `out`, and a missing member counts as success with nothing added. Names read before a
// bad element stay in `out`, which does no harm because Parse drops its data on an error.
engine::Status ReadNames(const engine::JsonValue& doc, const char* member, std::string_view what,
                         std::vector<std::string>& out) {
  const engine::JsonValue* list = engine::JsonMember(doc, member);
  if (list == nullptr) return {};
  if (!list->IsArray()) return engine::Error{engine::Concat(what, ": '", member, "' is not a list of names")};
  for (const auto& v : list->GetArray()) {
    if (!v.IsString())
      return engine::Error{engine::Concat(what, ": '", member, "' holds something that is not a name")};
    out.emplace_back(v.GetString(), v.GetStringLength());
  }
  return {};
}

engine::Status ReadColors(const engine::JsonValue& doc, const char* member, std::string_view what,
                          std::vector<engine::Color>& out) {
  const engine::JsonValue* list = engine::JsonMember(doc, member);
  if (list == nullptr) return {};
  engine::FieldContext ctx;
  ctx.where = engine::Concat(what, ": ", member);
  return engine::FieldCodec<std::vector<engine::Color>>::Read(*list, out, ctx);
}

}  // namespace

engine::Result<SkinCatalogueData> SkinCatalogueData::Parse(std::string_view json, std::string_view what) {
  auto doc = engine::ParseJson(json, what);
  if (!doc) return engine::Error{doc.error()};
  const engine::JsonValue& root = **doc;
  if (!root.IsObject()) return engine::Error{engine::Concat(what, ": not a JSON object")};
  SkinCatalogueData data;
  if (const engine::JsonValue* skeleton = engine::JsonMember(root, "skeleton")) {
    if (!skeleton->IsString()) return engine::Error{engine::Concat(what, ": 'skeleton' is not an asset key")};
    data.skeleton = skeleton->GetString();
  }
  // The braced list is built before the loop starts, so all five reads run even when the first one
  // fails. The loop then returns the first failure in the order written here.
  for (const engine::Status& s :
       {ReadNames(root, "listColorable", what, data.editor.listColorable),
        ReadNames(root, "listAdsUnlock", what, data.editor.listAdsUnlock),
        ReadNames(root, "listHide", what, data.editor.listHide), ReadColors(root, "colorList", what, data.colorList),
        ReadColors(root, "colorBodyList", what, data.colorBodyList)}) {
    if (!s) return engine::Error{s.error()};
  }
  if (const engine::JsonValue* sizes = engine::JsonMember(root, "sizeList")) {
    engine::FieldContext ctx;
    ctx.where = engine::Concat(what, ": sizeList");
    if (engine::Status s = engine::FieldCodec<std::vector<float>>::Read(*sizes, data.sizeList, ctx); !s) {
      return engine::Error{s.error()};
    }
  }
  return data;
}

std::shared_ptr<SkinList> BuildSkinList(const SkinCatalogueData& data,
                                        std::shared_ptr<const engine::SkeletonData> skeleton,
                                        const std::vector<std::string>& spriteNames) {
  auto skinList = std::make_shared<SkinList>();
  skinList->skeletonDataAsset = std::move(skeleton);
  skinList->colorList = data.colorList;
  skinList->colorBodyList = data.colorBodyList;
  skinList->sizeList = data.sizeList;
  // Worked on as a copy, because Build fills the editor's listString and `data` is const.
  SkinListEditor editor = data.editor;
  editor.listIcon.clear();
  editor.listIconOutSide.clear();
  // The two lists exclude each other: "Shirt-Shirt1Outside" goes to the outside pictures only, so
  // it is never tried as an icon.
  for (const std::string& sprite : spriteNames) {
    (sprite.find(kOutsideWord) == std::string::npos ? editor.listIcon : editor.listIconOutSide).push_back(sprite);
  }
  editor.Build(*skinList);
  return skinList;
}

std::vector<std::string> CheckOfferedIcons(const SkinList& skinList, std::string_view file) {
  std::vector<std::string> problems;
  for (const auto& skin : skinList.skinList) {
    if (skin->isHide || !skin->icon.empty()) continue;
    // Undoes the editor's name matching to show which sprite key would have fitted: skin
    // "Hat/Hat5" asks for sprite "Hat-Hat5".
    std::string sprite = skin->skeletonSkin;
    for (char& c : sprite) {
      if (c == '/') c = '-';
    }
    problems.push_back(engine::Concat(file, ": skin '", skin->skeletonSkin, "' is offered but has no icon sprite '",
                                      sprite, "' (draw one, or list the skin in listHide)"));
  }
  return problems;
}

std::shared_ptr<const SkinList> SkinCatalogue::Get() {
  if (skinList_ || tried_) return skinList_;
  // Set before the first step that can fail, so a failed load is neither repeated nor logged again
  // by later calls.
  tried_ = true;
  auto path = engine::AssetManager::ResolvePath(engine_.Assets().Root(), SkinCatalogueData::kAssetKey);
  auto text = path ? engine::AssetManager::ReadFile(*path) : engine::Result<std::string>(engine::Error{path.error()});
  if (!text) {
    engine::LogLine() << "SKINS: no skin catalogue: " << text.error();
    return nullptr;
  }
  auto data = SkinCatalogueData::Parse(*text, SkinCatalogueData::kAssetKey);
  if (!data) {
    engine::LogLine() << "SKINS: " << data.error();
    return nullptr;
  }
  engine_.Module<engine::SkeletonAssets>();
  // Kept loaded for the run: every character figure shares it.
  auto skeleton = engine_.Assets().LoadNow<engine::SkeletonData>(data->skeleton);
  if (!skeleton.Ok()) {
    engine::LogLine() << "SKINS: no skin catalogue: the skeleton '" << data->skeleton
                      << "' did not load: " << skeleton.Error();
    return nullptr;
  }
  skinList_ = BuildSkinList(*data, skeleton.Shared(), engine_.Module<engine::Sprites>().Names());
  return skinList_;
}

// Marking the catalogue as tried makes Get return exactly this value, so setting null switches
// loading off too. Holders of an earlier list keep it through their own shared pointer.
void SkinCatalogue::Set(std::shared_ptr<const SkinList> skinList) {
  skinList_ = std::move(skinList);
  tried_ = true;
}
