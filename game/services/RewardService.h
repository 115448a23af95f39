#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Engine.h"
#include "game/services/Rewards.h"

// What shows the reward. The game's own provider is the gift panel (game/scenes/GiftPanel);
// another one could plug in here without game code knowing.
class RewardProvider {
 public:
  virtual ~RewardProvider() = default;
  virtual bool IsRewardedAvailable() const = 0;
  // Shows the reward for `type`; `closed(earned)` is called once when it goes (on any thread),
  // or never, if the provider hangs.
  virtual void Show(RewardAdsType type, std::function<void(bool earned)> closed) = 0;
};

// Grants every reward at once, without a panel: for tools and for tests of code that unlocks
// through Rewards::Request (the scene flow installs the gift panel instead).
class InstantRewardProvider final : public RewardProvider {
 public:
  bool IsRewardedAvailable() const override { return true; }
  void Show(RewardAdsType /*type*/, std::function<void(bool)> closed) override { closed(true); }
};

// The panels of the reward flow, handed in by the scene flow: "loading" and "not available" (each
// shown with alpha 1 and input blocked, or hidden), and the connection test with its notice.
struct RewardPanels {
  std::function<void(bool)> showLoadingAds;           // given: ShowLoadingAds (cgLoadingAds)
  std::function<void(bool)> showPanelNotLoadedVideo;  // given: ShowPanelNotLoadedVideo (cgNotAvailableLoadedAds)
  std::function<bool()> hasInternet;                  // given: HasInternet
  std::function<void()> showNoInternet;
};

// The reward half of the run-long controller: one request at a time, the wait for a provider
// that is not ready, and the grant. Every answer of the provider comes back through the
// main-thread queue; the wait counts real time, so a paused game still gives up after
// kWaitLimit seconds.
class RewardService final : public engine::EngineModule {  // given: MobileAdsController (its rewarded half)
 public:
  static constexpr double kWaitLimit = 3.0;

  explicit RewardService(engine::Engine& engine);
  ~RewardService() override;
  RewardService(const RewardService&) = delete;
  RewardService& operator=(const RewardService&) = delete;
  static RewardService& Of(engine::Engine& engine) { return engine.Module<RewardService>(); }

  void SetProvider(std::unique_ptr<RewardProvider> provider) { provider_ = std::move(provider); }
  RewardProvider* Provider() const { return provider_.get(); }
  void SetPanels(RewardPanels panels) { panels_ = std::move(panels); }

  // See Rewards::Request.
  void ShowRewardedAd(RewardAdsType type, std::string unlockKey, Rewards::OnGranted onGranted);
  // A reward asked for by a run that ended before its gift closed is the child's: it is given now.
  void GrantLeftOver();

  bool IsWaiting() const { return waiting_; }
  const std::string& PendingKey() const { return pendingKey_; }

  RewardAdsType currentRewardAdsType = RewardAdsType::None;
  bool isInterRewardShowing = false;  // given: isInter_Reward_Showing
  double timeShowReward = -86400.0;   // real seconds of the last grant; a day before the start at first

 private:
  void Show();
  void OnClosed(std::uint64_t request, bool earned);
  void Grant();
  void Forget();
  void Tick();

  engine::Engine& engine_;
  std::unique_ptr<RewardProvider> provider_;
  RewardPanels panels_;
  std::string pendingKey_;
  Rewards::OnGranted onGranted_;
  std::uint64_t request_ = 0;
  bool waiting_ = false;
  double waitStarted_ = 0.0;
  bool grantDue_ = false;
  std::int64_t grantFrame_ = 0;
  std::uint64_t hook_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
