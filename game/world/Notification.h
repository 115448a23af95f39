#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// A notification without arguments. Subscribers keep the Connection they get; it disconnects when
// it goes, so an object that subscribes when it is created and is destroyed is never called again.
class Notification {
  struct State {
    std::vector<std::pair<std::uint64_t, std::function<void()>>> subscribers;
    std::uint64_t nextId = 1;
    int raising = 0;  // depth of Raise calls in progress: entries are only erased at depth 0
  };

 public:
  class Connection {
   public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}
    Connection& operator=(Connection&& other) noexcept {
      if (this != &other) {
        Disconnect();
        state_ = std::move(other.state_);
        id_ = std::exchange(other.id_, 0);
      }
      return *this;
    }
    ~Connection() { Disconnect(); }

    void Disconnect() {
      if (auto state = state_.lock()) {
        for (auto& entry : state->subscribers) {
          if (entry.first == id_) entry.second = nullptr;  // removed safely even while raising
        }
      }
      state_.reset();
      id_ = 0;
    }
    bool Connected() const { return id_ != 0 && !state_.expired(); }

   private:
    friend class Notification;
    Connection(std::weak_ptr<State> state, std::uint64_t id) : state_(std::move(state)), id_(id) {}
    std::weak_ptr<State> state_;
    std::uint64_t id_ = 0;
  };

  [[nodiscard]] Connection Subscribe(std::function<void()> callback) {
    const std::uint64_t id = state_->nextId++;
    state_->subscribers.emplace_back(id, std::move(callback));
    return Connection(state_, id);
  }

  bool HasSubscribers() const {
    for (const auto& entry : state_->subscribers) {
      if (entry.second) return true;
    }
    return false;
  }

  // Calls every subscriber in subscription order. Subscribers may subscribe or disconnect while it
  // runs: those added now are first called next time.
  void Raise() {
    auto state = state_;  // a subscriber may clear everything
    const std::size_t count = state->subscribers.size();
    ++state->raising;
    for (std::size_t i = 0; i < count; ++i) {
      if (auto callback = state->subscribers[i].second) callback();
    }
    if (--state->raising == 0) {
      std::erase_if(state->subscribers, [](const auto& entry) { return !entry.second; });
    }
  }

 private:
  std::shared_ptr<State> state_ = std::make_shared<State>();
};
