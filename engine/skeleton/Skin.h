#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/Attachment.h"

namespace engine {

// A named set of attachments, each under a slot index and a name. Skins of the skeleton data are
// shared and read-only; a figure builds its look in new skins (Skin("character-base")) and adds
// whole skins into them.
//
// Entries keep the order in which they were first added: a look assembled the same way always
// lists its attachments the same way (the tinting rules pick entries by position).
class Skin {
 public:
  struct Entry {
    std::int32_t slotIndex = 0;
    std::string name;
    std::shared_ptr<const RegionAttachment> attachment;
  };

  explicit Skin(std::string name);

  const std::string& Name() const { return name_; }

  // Adds or replaces the attachment under (slotIndex, name). A replacement keeps the entry's
  // place in the order. A null attachment or a negative slot index is ignored.
  void SetAttachment(std::int32_t slotIndex, std::string_view name, std::shared_ptr<const RegionAttachment> attachment);
  // Null when the skin has nothing under that slot and name.
  const std::shared_ptr<const RegionAttachment>* Find(std::int32_t slotIndex, std::string_view name) const;
  const RegionAttachment* GetAttachment(std::int32_t slotIndex, std::string_view name) const;

  // Every entry of `other`, in its order; an entry under a slot and name this skin already has
  // replaces it (the later skin wins).
  void AddSkin(const Skin& other);
  void Clear();

  const std::vector<Entry>& Entries() const { return entries_; }
  std::size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }

  // The slot index of every entry, in entry order: a slot with two attachments appears twice.
  std::vector<std::int32_t> SlotIndicesOfAttachments() const;

 private:
  std::string name_;
  std::vector<Entry> entries_;
  // Entry positions per slot index: lookups scan the few attachments of one slot.
  std::vector<std::vector<std::uint32_t>> bySlot_;
};

}  // namespace engine
