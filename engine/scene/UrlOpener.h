#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

namespace engine {

// The one way the game hands a link (a store page, a mail) to the device. Every link is logged
// and remembered for the run; the platform's opener is set only where a window exists, so a
// headless run or a test records the link and opens nothing.
class UrlOpener final : public EngineModule {
 public:
  // Opens a link on the device; false when the device has nothing to open it with.
  using Handler = std::function<bool(const std::string& url)>;

  explicit UrlOpener(Engine& /*engine*/) {}
  static UrlOpener& Of(Engine& engine) { return engine.Module<UrlOpener>(); }

  void SetHandler(Handler handler) { handler_ = std::move(handler); }
  bool CanOpen() const { return static_cast<bool>(handler_); }

  // True when the device took the link. A device without a program for it changes nothing.
  bool Open(std::string_view url) {
    std::string link(url);
    opened_.push_back(link);
    if (!handler_) {
      LogLine() << "URL: recorded, not opened (no device opener): " << link;
      return false;
    }
    const bool taken = handler_(link);
    LogLine() << "URL: " << (taken ? "opened " : "could not open ") << link;
    return taken;
  }
  const std::vector<std::string>& Opened() const { return opened_; }

 private:
  Handler handler_;
  std::vector<std::string> opened_;
};

}  // namespace engine
