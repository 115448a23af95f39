/*
 * Builds a skin's unlock key and reads it from the plain store, skipping the read when condition
 * is empty.
 */
#include "game/characters/Skin.h"

#include "engine/core/Format.h"
#include "engine/save/PlainStore.h"

std::string Skin::UnlockKey() const { return engine::Concat("CustomUnlock_", condition, "_", skeletonSkin); }

bool Skin::IsUnlocked(const engine::PlainStore& plain) const {
  return condition.empty() || plain.GetInt(UnlockKey(), 0) != 0;
}
