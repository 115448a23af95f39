/*
 * Drives the settings through a chain of callbacks: dependency check, defaults, fetch, activation,
 * then a copy into the public fields the game reads. Each answer of the source passes through Post
 * onto the engine's queue, so the fields change there and not on the source's thread. A faulted
 * fetch leaves the fields alone and sets retryAt_, which Tick watches every frame to fetch again.
 * The local source keeps three maps (defaults, fetched, active), and its getters look in the
 * active one before the defaults.
 */
#include "game/services/RemoteConfigController.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/save/Preferences.h"
#include "game/services/EventLog.h"
#include "game/services/ServiceKeys.h"

// The keys must match the strings CopySettings asks for, since a key unknown to the source reads
// as 0 or false there.
const std::vector<RemoteDefault>& RemoteDefaults() {
  static const std::vector<RemoteDefault> defaults = {
      {"timeDelayFirstShowInter", std::int32_t{20}},
      {"timeBetweenInter", std::int32_t{20}},
      {"timeBetweenInter_Reward", std::int32_t{10}},
      {"timeBetweenInter_Openads", std::int32_t{10}},
      {"timeBetweenShowOpenAds", std::int32_t{5}},
      {"onInterCreateCharacter", true},
      {"onInterOpenHouse", true},
      {"onPopupRate", true},
      {"onResetWorld", true},
      {"onInterBack", true},
      {"onCustomDone", true},
      {"onShopBack", true},
      {"indexTVLivingroom", std::int32_t{0}},
      {"tetHoliday", true},
      {"onAudioAds", true},
      {"audioAdsTime", std::int32_t{10}},
      {"audioAdsInter", std::int32_t{3}},
  };
  return defaults;
}

// --- the settings file ---

void LocalSettingsFile::SetDefaults(const std::vector<RemoteDefault>& defaults, std::function<void()> done) {
  for (const RemoteDefault& d : defaults) defaults_[std::string(d.key)] = d.value;
  if (done) done();
}

void LocalSettingsFile::Fetch(std::function<void(FetchResult)> answer) {
  FetchResult result;
  // Emptied on each fetch, so a key deleted from the file falls back to its default after the next
  // activation.
  fetched_.clear();
  std::ifstream in(file_, std::ios::binary);
  // A file that does not open is no fault: the fetch completes with nothing fetched, and the
  // defaults apply.
  if (in) {
    std::ostringstream text;
    text << in.rdbuf();
    auto doc = engine::ParseJson(text.str(), file_.filename().string());
    if (!doc || !(*doc)->IsObject()) {
      engine::LogLine() << "SETTINGS: " << (doc ? std::string("settings.json is not a JSON object") : doc.error());
      // The active values are untouched here, so the last good settings stay in force while the
      // retry waits.
      result.task = FetchResult::Task::Faulted;
      answer(result);
      return;
    }
    for (const auto& member : (*doc)->GetObject()) {
      const std::string key(member.name.GetString(), member.name.GetStringLength());
      // Flags and numbers share one map of doubles, true as 1.0 and false as 0.0. Values of other
      // kinds are skipped, which leaves their defaults standing.
      if (member.value.IsBool()) {
        fetched_[key] = member.value.GetBool() ? 1.0 : 0.0;
      } else if (member.value.IsNumber()) {
        fetched_[key] = member.value.GetDouble();
      }
    }
  }
  result.fetchTime = "local settings";
  answer(result);
}

void LocalSettingsFile::Activate(std::function<void()> done) {
  // The whole map is replaced, not merged. Until this call the getters still answer from the
  // previous fetch.
  active_ = fetched_;
  if (done) done();
}

std::int32_t LocalSettingsFile::GetInt(std::string_view key) const {
  if (const auto it = active_.find(key); it != active_.end()) {
    // Clamped before the cast, because converting a double outside the range of int32 is
    // undefined: 3000000000 gives 2147483647. Fractions are cut, so 10.9 gives 10.
    return static_cast<std::int32_t>(std::clamp(it->second, -2147483648.0, 2147483647.0));
  }
  if (const auto it = defaults_.find(key); it != defaults_.end()) {
    if (const auto* i = std::get_if<std::int32_t>(&it->second)) return *i;
    return std::get<bool>(it->second) ? 1 : 0;
  }
  return 0;
}

bool LocalSettingsFile::GetBool(std::string_view key) const {
  // Any nonzero number is true, so 0.5 is true here although GetInt gives 0 for it.
  if (const auto it = active_.find(key); it != active_.end()) return it->second != 0.0;
  if (const auto it = defaults_.find(key); it != defaults_.end()) {
    if (const auto* b = std::get_if<bool>(&it->second)) return *b;
    return std::get<std::int32_t>(it->second) != 0;
  }
  return false;
}

// --- the controller ---

RemoteConfigController::RemoteConfigController(engine::Engine& engine) : engine_(engine) {
  hook_ = engine_.AddHook(engine::FramePhase::Input, [this] { Tick(); });
}

RemoteConfigController::~RemoteConfigController() {
  *alive_ = false;
  engine_.RemoveHook(hook_);
}

void RemoteConfigController::Post(std::function<void()> work) {
  // The queued work holds only a weak reference, which expires with the controller. Work still
  // waiting in the queue is then dropped instead of running on a destroyed object.
  std::weak_ptr<bool> alive = alive_;
  engine_.Queue().Post([alive, work = std::move(work)] {
    if (!alive.expired()) work();
  });
}

void RemoteConfigController::Start() {
  // A source handed in through SetSource before this call is kept. Otherwise the settings file is
  // used, and without an open data folder its path is empty, so the fetch finds no file and the
  // defaults apply.
  if (source_ == nullptr) {
    const engine::Preferences* prefs = engine_.FindModule<engine::Preferences>();
    std::filesystem::path dir = prefs != nullptr && prefs->IsOpen() ? prefs->DataDir() : std::filesystem::path();
    source_ =
        std::make_unique<LocalSettingsFile>(dir.empty() ? std::filesystem::path() : LocalSettingsFile::FileIn(dir));
  }
  source_->CheckDependencies([this](std::int32_t status) { Post([this, status] { OnDependencies(status); }); });
}

void RemoteConfigController::OnDependencies(std::int32_t status) {
  dependencyStatus = status;
  // Any status but 0 ends the start-up: nothing is fetched, the fields keep their initial values
  // and LogEventWithString goes on dropping events.
  if (status != 0) {
    engine::LogLine() << "SETTINGS: Could not resolve all dependencies: status " << status;
    return;
  }
  Initialize();
}

void RemoteConfigController::Initialize() {
  // The defaults are registered before the fetch is started, so that keys missing from the fetched
  // values have something to fall back on.
  source_->SetDefaults(RemoteDefaults(), [this] { Post([] { engine::LogLine() << service_keys::kLogRemoteReady; }); });
  engine::LogLine() << service_keys::kLogRemoteReady;
  FetchRemoteConfig();
  // Events go to the device's own log; no user identifier is set (there is none to send).
  remoteConfigInitialized = true;
}

void RemoteConfigController::FetchRemoteConfig() {
  if (source_ == nullptr) return;
  source_->Fetch([this](FetchResult result) { Post([this, result = std::move(result)] { OnFetched(result); }); });
}

void RemoteConfigController::OnFetched(const FetchResult& result) {
  switch (result.task) {
    case FetchResult::Task::Canceled:
      engine::LogLine() << service_keys::kLogFetchCanceled;
      break;
    case FetchResult::Task::Faulted: {
      engine::LogLine() << service_keys::kLogFetchError;
      ++retryAttempt;
      // retryAttempt starts at 3 and is raised before use, so the first fault waits 2^4 = 16
      // seconds. The exponent stops at 6, which holds the delay at 64 while the counter goes on
      // rising.
      const double delay = std::pow(2.0, std::min(6, retryAttempt));
      retryDelays_.push_back(delay);
      retryAt_ = engine_.GetTime().realtimeSinceStartup + delay;
      break;
    }
    case FetchResult::Task::Completed:
      engine::LogLine() << service_keys::kLogFetchCompleted;
      break;
  }
  // Only a faulted task has set a retry by now. A canceled one, or a completed one with a status
  // other than Success, is just logged.
  if (result.task != FetchResult::Task::Completed) return;
  switch (result.status) {
    case FetchResult::Status::Success: {
      const std::string fetchTime = result.fetchTime;
      // The copy waits for the activation to answer, since the getters would otherwise return the
      // old values. fetchTime is captured by value because result does not outlive this call's
      // queued work.
      source_->Activate([this, fetchTime] { Post([this, fetchTime] { CopySettings(fetchTime); }); });
      break;
    }
    case FetchResult::Status::Throttled:
      engine::LogLine() << service_keys::kLogFetchThrottled << result.throttledUntil;
      break;
    case FetchResult::Status::Failure:
      engine::LogLine() << service_keys::kLogFetchFailed;
      break;
    case FetchResult::Status::Pending:
      engine::LogLine() << service_keys::kLogFetchPending;
      break;
  }
}

// Until this first runs, the fields hold their initial values and not the registered defaults:
// timeBetweenInter is 0, not 20.
void RemoteConfigController::CopySettings(const std::string& fetchTime) {
  std::string loaded(service_keys::kLogRemoteLoaded);
  // The log text must contain "{0}"; without it find gives npos and replace throws.
  loaded.replace(loaded.find("{0}"), 3, fetchTime);
  engine::LogLine() << loaded;
  const RemoteSettingsSource& s = *source_;
  timeBetweenInter = static_cast<float>(s.GetInt("timeBetweenInter"));
  timeBetweenInterToReward = static_cast<float>(s.GetInt("timeBetweenInter_Reward"));
  timeBetweenInterToOpenads = static_cast<float>(s.GetInt("timeBetweenInter_Openads"));
  timeBetweenShowOpenAds = static_cast<float>(s.GetInt("timeBetweenShowOpenAds"));
  timeDelayFirstShowInter = static_cast<float>(s.GetInt("timeDelayFirstShowInter"));
  onInterCreateCharacter = s.GetBool("onInterCreateCharacter");
  onInterOpenHouse = s.GetBool("onInterOpenHouse");
  onPopupRate = s.GetBool("onPopupRate");
  onResetWorld = s.GetBool("onResetWorld");
  onInterBack = s.GetBool("onInterBack");
  // onCustomDone and onShopBack are registered but never copied: they keep their first values.
  tetHoliday = s.GetBool("tetHoliday");
  onAudioAds = s.GetBool("onAudioAds");
  indexTVLivingroom = s.GetInt("indexTVLivingroom");
  audioAdsTime = s.GetInt("audioAdsTime");
  audioAdsInter = s.GetInt("audioAdsInter");
  engine::LogLine() << service_keys::kLogTetEvent << (tetHoliday ? "True" : "False");
}

void RemoteConfigController::LogEventWithString(std::string_view eventName) {
  // Events that come before Initialize are dropped, not kept for later.
  if (!remoteConfigInitialized) return;
  EventLog::Of(engine_).Append(eventName);
}

std::optional<double> RemoteConfigController::RetryDue() const {
  if (!retryAt_) return std::nullopt;
  // Can be zero or negative when the retry is due but Tick has not run yet.
  return *retryAt_ - engine_.GetTime().realtimeSinceStartup;
}

void RemoteConfigController::Tick() {
  if (!retryAt_ || engine_.GetTime().realtimeSinceStartup < *retryAt_) return;
  // Cleared before fetching, so one delay starts one fetch rather than one per frame; only another
  // fault sets it again.
  retryAt_.reset();
  FetchRemoteConfig();
}
