#pragma once

#include <string_view>

// The log lines of the room core that tools and tests read, written exactly as they are (slips
// included). A line made of a prefix and a value is the prefix here followed by the value.
namespace FixedLog {

// Objects.
inline constexpr std::string_view kSurface = "Surface";
inline constexpr std::string_view kStopDrag = "StopDrag";
// The room store; the count of records follows.
inline constexpr std::string_view kDictionaryLoaded = "Dictionary Loaded:";
// Spawning.
inline constexpr std::string_view kStartLoadingTime = "Start Loading Time:";
inline constexpr std::string_view kLoadCharacter = "Load____________Character";
inline constexpr std::string_view kId = "ID:";  // + kind name (+ kObjectIdLoaded + guid + kGuidParent + guid)
inline constexpr std::string_view kObjectIdLoaded = "ObjectID Loaded:";
inline constexpr std::string_view kGuidParent = "GUID parrent:";
inline constexpr std::string_view kCharacterDataId = "Character Data ID:";
inline constexpr std::string_view kLoadAll = "Load All:";
// Drag and drop.
inline constexpr std::string_view kDropOnCharacterLength = "DropOnCharacter Length ";
inline constexpr std::string_view kVelocityY = "VelocityY";
inline constexpr std::string_view kFixDrop = "FixDrop";
inline constexpr std::string_view kParent = "Parrent:";  // + the owner's node name
// Touch routing and the camera.
inline constexpr std::string_view kTopLeftWorld = "TopLeftWorld:";
inline constexpr std::string_view kTopLeftWorld1 = "TopLeftWorld1:";
inline constexpr std::string_view kLowest = "Lowest:";
inline constexpr std::string_view kName = "Name:";  // + collider node name + kNameDepth + depth
inline constexpr std::string_view kNameDepth = "____";
// Attachment.
inline constexpr std::string_view kEventInteract = "EventInteract:";
inline constexpr std::string_view kInteractSurfaceChild = "InteractSurfacePosition:Child:";
inline constexpr std::string_view kEndStartDrag = "End Start Drag";

}  // namespace FixedLog
