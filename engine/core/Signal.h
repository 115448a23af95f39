#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Keeps a listener connected while it lives; destroying or resetting it disconnects. Move-only.
// A connection outliving its signal (or a signal that dropped its listeners) is harmless.
class ScopedConnection {
 public:
  ScopedConnection() = default;
  ScopedConnection(std::weak_ptr<void> owner, std::function<void()> disconnect)
      : owner_(std::move(owner)), disconnect_(std::move(disconnect)) {}
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;
  ScopedConnection(ScopedConnection&& other) noexcept { Swap(other); }
  ScopedConnection& operator=(ScopedConnection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      Swap(other);
    }
    return *this;
  }
  ~ScopedConnection() { Disconnect(); }

  void Disconnect() {
    if (disconnect_ && !owner_.expired()) disconnect_();
    disconnect_ = nullptr;
    owner_.reset();
  }
  // Leaves the listener connected for the signal's whole life.
  void Release() {
    disconnect_ = nullptr;
    owner_.reset();
  }
  bool Connected() const { return disconnect_ != nullptr && !owner_.expired(); }

 private:
  void Swap(ScopedConnection& other) {
    std::swap(owner_, other.owner_);
    std::swap(disconnect_, other.disconnect_);
  }
  std::weak_ptr<void> owner_;
  std::function<void()> disconnect_;
};

// A list of listeners called in the order they connected. A listener may connect or disconnect
// listeners (itself included) while it is being called: the ones added wait for the next emit,
// the ones removed are not called again.
template <class... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;

  Signal() : state_(std::make_shared<State>()) {}
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  [[nodiscard]] ScopedConnection Connect(Listener listener) {
    auto slot = std::make_shared<Slot>();
    slot->listener = std::move(listener);
    state_->slots.push_back(slot);
    std::weak_ptr<State> weakState = state_;
    std::weak_ptr<Slot> weakSlot = slot;
    return ScopedConnection(weakSlot, [weakState, weakSlot] {
      auto locked = weakState.lock();
      auto s = weakSlot.lock();
      if (!locked || !s) return;
      s->connected = false;
      std::erase(locked->slots, s);
    });
  }

  void Emit(Args... args) const {
    if (state_->slots.empty()) return;
    // Copied so that listeners can change the list while it is walked.
    const auto snapshot = state_->slots;
    for (const auto& slot : snapshot) {
      if (slot->connected) slot->listener(args...);
    }
  }

  bool Empty() const { return state_->slots.empty(); }
  void DisconnectAll() {
    for (auto& slot : state_->slots) slot->connected = false;
    state_->slots.clear();
  }

 private:
  struct Slot {
    Listener listener;
    bool connected = true;
  };
  struct State {
    std::vector<std::shared_ptr<Slot>> slots;
  };
  std::shared_ptr<State> state_;
};

}  // namespace engine
