#pragma once

#include <array>
#include <string>
#include <string_view>

namespace engine {
class Engine;
class PlainStore;
}  // namespace engine

// The scenes of the game by name, the plain-store keys that remember where the player was and
// the fixed log lines of the scene flow. The names are data: they are scene files, save keys and
// log lines that tools read.
namespace scene_keys {

inline constexpr std::string_view kHome = "Home";
inline constexpr std::string_view kSelectMap = "SelectMap";
inline constexpr std::string_view kCustomize = "Customize";
inline constexpr std::string_view kGameRoom1 = "GameRoom1";
inline constexpr std::string_view kGameRoom2 = "GameRoom2";
inline constexpr std::string_view kGameRoom3 = "GameRoom3";
inline constexpr std::string_view kGameRoom4 = "GameRoom4";
inline constexpr std::string_view kLoadingScene = "LoadingScene";

inline constexpr std::array<std::string_view, 4> kRooms = {kGameRoom1, kGameRoom2, kGameRoom3, kGameRoom4};

// Plain preferences.
inline constexpr std::string_view kSceneStay = "SceneStay";
inline constexpr std::string_view kLastSceneBeforeCustomize = "LastSceneBeforeCustomizeScene";
inline constexpr std::string_view kNewFloorPrefix = "NewFloor";
inline constexpr std::string_view kNoLoading = "NoLoading";
inline constexpr std::string_view kSound = "Sound";
inline constexpr std::string_view kHideUI = "HideUI";
inline constexpr std::string_view kPopupRateIsShowed = "PopupRateIsShowed";
inline constexpr std::string_view kPopupRateIsRated = "PopupRateIsRated";

// Fixed log lines.
inline constexpr std::string_view kLogLoadOpen = "LoadOpen";
inline constexpr std::string_view kLogTrackPrefix = "Track: ";
inline constexpr std::string_view kLogShowInterstitial = "Show Interstitial";
inline constexpr std::string_view kLogNoInternet = "Error. Check internet connection!";
inline constexpr std::string_view kLogShowInternetPanel = "Show Internet Panel";
inline constexpr std::string_view kLogHideInternetPanel = "Hide Internet Panel";
inline constexpr std::string_view kLogLoadingGameScene = "Loading Game Scene";

// Texts shown on screen.
inline constexpr std::string_view kTextHiddenUI = "Hidden UI";
inline constexpr std::string_view kTextShowingUI = "Showing UI";
inline constexpr std::string_view kTextVersionPrefix = "Version ";

// Analytics events; "[ver]" becomes the version without dots.
inline constexpr std::string_view kEventLoadingStart = "[ver]_loading_start";
inline constexpr std::string_view kEventLoadingEnd = "[ver]_loading_end";

bool IsRoom(std::string_view name);
// One of the scenes the game has: rooms, title, map, character scene, loader.
bool IsKnownScene(std::string_view name);

// What the plain store remembers, checked: the stores are outside input, so a name that is not
// what the key may hold falls back instead of becoming a scene to load.
// "SceneStay": a room, else "GameRoom1".
std::string StayRoom(const engine::PlainStore& plain);
// "LastSceneBeforeCustomizeScene": a known scene other than "Customize", else `fallback` when
// that is known, else "SelectMap".
std::string SceneBeforeCustomize(const engine::PlainStore& plain, std::string_view fallback);

// The plain store of the engine, or null when the preferences are not open.
engine::PlainStore* PlainOf(engine::Engine& engine);

}  // namespace scene_keys

// The run's "a scene change or overlay is running" flag, kept by the run-long SDKManager; false
// (and nothing is written) before one exists.
namespace scene_flow {
bool IsLoadScene(engine::Engine& engine);
void SetIsLoadScene(engine::Engine& engine, bool value);
}  // namespace scene_flow
