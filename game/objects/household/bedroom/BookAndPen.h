#pragma once

#include <vector>

#include "engine/assets/AssetManager.h"
#include "engine/render/SpriteRenderer.h"
#include "game/characters/CharacterEventHandle.h"
#include "game/objects/families/HolderAware.h"

// A book: stands upright in the bookshelves (which also marks it in its place) and lies flat
// anywhere else; a finger on it lifts it upright with a page rustle, and it lands with a soft
// thud. Its cover colour is the saved indexSprite, picked from parallel lists for the upright,
// the lying and the open look. While a character reads it, only the open book shows.
class Book : public HolderAwareItem, public EmoteBook {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    HolderAwareItem::Describe(t);
    t.Field("sprBookTypeVerticle", &Book::sprBookTypeVerticle)
        .Field("sprBookTypeHorizontal", &Book::sprBookTypeHorizontal)
        .Field("sprBookTypeOpen", &Book::sprBookTypeOpen)
        .Field("overlapSprite", &Book::overlapSprite)
        .Field("audioBookTake", &Book::audioBookTake)
        .Field("audioBookDrop", &Book::audioBookDrop);
  }

  std::vector<engine::AssetRef> sprBookTypeVerticle;    // given: sprBookTypeVerticle (upright, renderer 0)
  std::vector<engine::AssetRef> sprBookTypeHorizontal;  // lying, renderer 1
  std::vector<engine::AssetRef> sprBookTypeOpen;        // the open book, on overlapSprite
  engine::SpriteRenderer* overlapSprite = nullptr;      // the open book; hidden until read
  engine::AssetRef audioBookTake;
  engine::AssetRef audioBookDrop;

  void OnStart() override;
  void OnChangeStateDrag() override;
  void OnDropped() override;
  // Read (true): both poses and both touch shapes give way to the open book; closed again
  // (false), it lies loose.
  void AnimOn(bool reading) override;
  bool IsOpen() const { return overlapSprite != nullptr && overlapSprite->IsEnabled(); }

 protected:
  ObjectID::ID HolderKind() const override { return ObjectID::ID::Bookshelves; }
  bool PoseOnPress() const override { return true; }
  void Settled(bool stored) override;
};

// A pen: stands upright in the pencil case or in a character's hand (any holder node whose name
// has "Holder" in it) and lies flat elsewhere; lifted upright from the press on. Every attachment
// marks it in its place. Its colour is the saved indexSprite, the same entry for both poses.
class Pen : public HolderAwareItem {
 public:
  template <class Self>
  static void Describe(engine::FieldTable<Self>& t) {
    HolderAwareItem::Describe(t);
    t.Field("sprPenType", &Pen::sprPenType);
  }

  std::vector<engine::AssetRef> sprPenType;

  void OnStart() override;
  void OnDropped() override;
  void ActionWhenBecameChild() override;

 protected:
  ObjectID::ID HolderKind() const override { return ObjectID::ID::PencilCase; }
  bool PoseOnPress() const override { return true; }

 private:
  // The pencil case, or a hand.
  bool InPenHolder() const;
};
