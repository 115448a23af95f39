/*
 * Carries a reward request from the game's call to the stored unlock. Rewards is a thin front: its
 * request goes to RewardService, which records the key in the plain store, then shows the gift or
 * waits for a provider. The provider's answer returns through the engine's queue to OnClosed, and
 * a later Tick performs the grant. One set of pending fields serves the whole flow, so a request
 * number tells current answers from outdated ones.
 */
#include "game/services/Rewards.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/save/Preferences.h"
#include "game/services/EventTracking.h"
#include "game/services/RewardService.h"
#include "game/services/ServiceKeys.h"

namespace {

// Null when there is no preferences module or it is not open, so callers must test the result
// before use.
engine::PlainStore* PlainOf(engine::Engine& engine) {
  engine::Preferences* prefs = engine.FindModule<engine::Preferences>();
  return prefs != nullptr && prefs->IsOpen() ? &prefs->Plain() : nullptr;
}

}  // namespace

void Rewards::Request(engine::Engine& engine, RewardAdsType type, std::string unlockKey, OnGranted onGranted) {
  RewardService::Of(engine).ShowRewardedAd(type, std::move(unlockKey), std::move(onGranted));
}

// A key never written reads as 0, and so does a missing store: both count as locked.
bool Rewards::IsUnlocked(engine::Engine& engine, std::string_view unlockKey) {
  const engine::PlainStore* plain = PlainOf(engine);
  return plain != nullptr && plain->GetInt(unlockKey, 0) > 0;
}

RewardService::RewardService(engine::Engine& engine) : engine_(engine) {
  hook_ = engine_.AddHook(engine::FramePhase::Input, [this] { Tick(); });
}

RewardService::~RewardService() {
  *alive_ = false;
  // The hook's lambda holds this, so it must not outlive the service.
  engine_.RemoveHook(hook_);
}

void RewardService::ShowRewardedAd(RewardAdsType type, std::string unlockKey, Rewards::OnGranted onGranted) {
  TrackEvent(engine_, service_keys::kAdVideoLoad);
  currentRewardAdsType = type;
  ++request_;  // an earlier request still open is replaced: its answer, if any, is ignored
  pendingKey_ = std::move(unlockKey);
  onGranted_ = std::move(onGranted);
  // A grant of the earlier request may be due next frame; left set, it would unlock the new key
  // before its own gift was shown.
  grantDue_ = false;
  // Remembered as data now, and committed: nothing the interface does later can lose it.
  if (engine::PlainStore* plain = PlainOf(engine_)) {
    plain->SetString(service_keys::kRewardPendingKey, pendingKey_);
    plain->SetInt(service_keys::kRewardPendingType, static_cast<std::int32_t>(type));
    (void)plain->Save();
  }
  if (provider_ != nullptr && provider_->IsRewardedAvailable()) {
    Show();
    return;
  }
  if (panels_.showLoadingAds) panels_.showLoadingAds(true);
  // The loading panel is already up here, so this early way out has to take it down itself.
  if (panels_.hasInternet && !panels_.hasInternet()) {
    if (panels_.showLoadingAds) panels_.showLoadingAds(false);
    if (panels_.showNoInternet) panels_.showNoInternet();
    Forget();
    return;
  }
  waiting_ = true;
  waitStarted_ = engine_.GetTime().realtimeSinceStartup;
}

void RewardService::Show() {
  isInterRewardShowing = true;
  TrackEvent(engine_, service_keys::kAdVideoShow);
  std::weak_ptr<bool> alive = alive_;
  engine::Engine* eng = &engine_;
  // Copied now because request_ moves on: if 4 is on show when 5 is asked for, the answer still
  // carries 4 and OnClosed drops it.
  const std::uint64_t request = request_;
  provider_->Show(currentRewardAdsType, [alive, eng, this, request](bool earned) {
    // The provider may answer on any thread, so the service's fields are touched only inside the
    // posted task. The weak pointer expires with the service, which makes a late answer do
    // nothing.
    eng->Queue().Post([alive, this, request, earned] {
      if (!alive.expired()) OnClosed(request, earned);
    });
  });
}

void RewardService::OnClosed(std::uint64_t request, bool earned) {
  if (request != request_) return;  // the answer of a request replaced since
  if (!earned) {
    // Closed before the end: nothing is unlocked.
    isInterRewardShowing = false;
    Forget();
    return;
  }
  // The grant waits one frame, so that whatever closed the gift has finished its own frame.
  grantDue_ = true;
  // An answer handled in frame 100 is granted by the first Tick that sees frame 101 or later.
  grantFrame_ = engine_.GetTime().frameCount + 1;
}

void RewardService::Grant() {
  grantDue_ = false;
  engine_.GetTime().timeScale = 1.0f;
  isInterRewardShowing = false;
  timeShowReward = engine_.GetTime().realtimeSinceStartup;
  TrackEvent(engine_, service_keys::kAdVideoReward);
  // The key first, committed; only then the interface, which may be gone.
  if (engine::PlainStore* plain = PlainOf(engine_); plain != nullptr && !pendingKey_.empty()) {
    // The unlock and the removal of the pending pair share one save. Until then the pair stays
    // stored, and GrantLeftOver can still honour it.
    plain->SetInt(pendingKey_, 1);
    plain->DeleteKey(service_keys::kRewardPendingKey);
    plain->DeleteKey(service_keys::kRewardPendingType);
    (void)plain->Save();
  }
  engine::LogLine() << "REWARD: " << pendingKey_ << " unlocked";
  currentRewardAdsType = RewardAdsType::None;
  pendingKey_.clear();
  // The callback is moved out and the fields cleared before it runs, so a new request made from
  // inside it keeps its own key and callback.
  Rewards::OnGranted done = std::move(onGranted_);
  onGranted_ = {};
  if (done) done();
}

// Drops the request without unlocking. The stored pair must go too, or the next start would grant
// a gift that was refused or never shown.
void RewardService::Forget() {
  waiting_ = false;
  pendingKey_.clear();
  onGranted_ = {};
  if (engine::PlainStore* plain = PlainOf(engine_)) {
    plain->DeleteKey(service_keys::kRewardPendingKey);
    plain->DeleteKey(service_keys::kRewardPendingType);
    (void)plain->Save();
  }
}

// Works from the stored pair alone: no callback survives a restart, so only the key is set.
// Erasing the pair makes a second call do nothing.
void RewardService::GrantLeftOver() {
  engine::PlainStore* plain = PlainOf(engine_);
  if (plain == nullptr || !plain->HasKey(service_keys::kRewardPendingKey)) return;
  const std::string key = plain->GetString(service_keys::kRewardPendingKey, "");
  if (!key.empty()) {
    plain->SetInt(key, 1);
    engine::LogLine() << "REWARD: " << key << " unlocked (asked for before the game last closed)";
  }
  plain->DeleteKey(service_keys::kRewardPendingKey);
  plain->DeleteKey(service_keys::kRewardPendingType);
  (void)plain->Save();
}

void RewardService::Tick() {
  if (grantDue_ && engine_.GetTime().frameCount >= grantFrame_) Grant();
  if (!waiting_) return;
  if (provider_ != nullptr && provider_->IsRewardedAvailable()) {
    // Cleared before showing, so the next Tick does not show the same gift again.
    waiting_ = false;
    if (panels_.showLoadingAds) panels_.showLoadingAds(false);
    Show();
    return;
  }
  // A wait begun at 10.0 seconds goes on at 12.9 and is given up at 13.0.
  if (engine_.GetTime().realtimeSinceStartup - waitStarted_ < kWaitLimit) return;
  if (panels_.showLoadingAds) panels_.showLoadingAds(false);
  if (panels_.showPanelNotLoadedVideo) panels_.showPanelNotLoadedVideo(true);
  Forget();
}
