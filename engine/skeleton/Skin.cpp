/*
 * Keeps attachments in one flat list in insertion order, beside a list of positions for each slot,
 * so a lookup compares names within one slot only. New entries go in through SetAttachment, which
 * AddSkin also uses, so the two lists stay in step. Entries are replaced in place or cleared all
 * together, which keeps stored positions valid.
 */
#include "engine/skeleton/Skin.h"

namespace engine {

Skin::Skin(std::string name) : name_(std::move(name)) {}

void Skin::SetAttachment(std::int32_t slotIndex, std::string_view name, std::shared_ptr<const RegionAttachment> attachment) {
  if (slotIndex < 0 || !attachment) return;
  const auto slot = static_cast<std::size_t>(slotIndex);
  if (slot >= bySlot_.size()) bySlot_.resize(slot + 1);
  for (std::uint32_t position : bySlot_[slot]) {
    if (entries_[position].name == name) {
      entries_[position].attachment = std::move(attachment);
      return;
    }
  }
  // The position is taken before the push: with three entries stored, the new one gets 3.
  bySlot_[slot].push_back(static_cast<std::uint32_t>(entries_.size()));
  entries_.push_back(Entry{slotIndex, std::string(name), std::move(attachment)});
}

// The result points into entries_, so it must not be kept across a later SetAttachment or Clear.
const std::shared_ptr<const RegionAttachment>* Skin::Find(std::int32_t slotIndex, std::string_view name) const {
  if (slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= bySlot_.size()) return nullptr;
  for (std::uint32_t position : bySlot_[static_cast<std::size_t>(slotIndex)]) {
    if (entries_[position].name == name) return &entries_[position].attachment;
  }
  return nullptr;
}

const RegionAttachment* Skin::GetAttachment(std::int32_t slotIndex, std::string_view name) const {
  const auto* found = Find(slotIndex, name);
  return found == nullptr ? nullptr : found->get();
}

void Skin::AddSkin(const Skin& other) {
  if (&other == this) return;
  for (const Entry& entry : other.entries_) SetAttachment(entry.slotIndex, entry.name, entry.attachment);
}

void Skin::Clear() {
  entries_.clear();
  bySlot_.clear();
}

std::vector<std::int32_t> Skin::SlotIndicesOfAttachments() const {
  std::vector<std::int32_t> out;
  out.reserve(entries_.size());
  for (const Entry& entry : entries_) out.push_back(entry.slotIndex);
  return out;
}

}  // namespace engine
