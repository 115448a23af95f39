#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/scene/Engine.h"

// A setting's default, as registered: an integer or a flag.
struct RemoteDefault {
  std::string_view key;
  std::variant<std::int32_t, bool> value;
};

// The defaults of the game's settings, in the order they are registered.
const std::vector<RemoteDefault>& RemoteDefaults();

// How a fetch of the settings ended.
struct FetchResult {
  enum class Task : std::int32_t { Completed = 0, Canceled = 1, Faulted = 2 };
  enum class Status : std::int32_t { Success = 0, Throttled = 1, Failure = 2, Pending = 3 };
  Task task = Task::Completed;
  Status status = Status::Success;
  std::string throttledUntil;
  std::string fetchTime;
};

// Where the settings come from. The game's own source is the settings file in the data folder;
// tests hand in a fake remote. Answers may come on any thread.
class RemoteSettingsSource {
 public:
  virtual ~RemoteSettingsSource() = default;
  // 0 when the service can be used.
  virtual void CheckDependencies(std::function<void(std::int32_t status)> answer) = 0;
  virtual void SetDefaults(const std::vector<RemoteDefault>& defaults, std::function<void()> done) = 0;
  virtual void Fetch(std::function<void(FetchResult)> answer) = 0;
  // The fetched values become the active ones.
  virtual void Activate(std::function<void()> done) = 0;
  virtual std::int32_t GetInt(std::string_view key) const = 0;
  virtual bool GetBool(std::string_view key) const = 0;
};

// The settings file "settings.json" of the data folder: a JSON object of the keys above. A person
// who ships the game can turn the festival off there ({"tetHoliday": false}). No file: the
// defaults. A file that cannot be read: a faulted fetch, tried again later.
class LocalSettingsFile final : public RemoteSettingsSource {
 public:
  explicit LocalSettingsFile(std::filesystem::path file) : file_(std::move(file)) {}
  static std::filesystem::path FileIn(const std::filesystem::path& dataDir) { return dataDir / "settings.json"; }

  void CheckDependencies(std::function<void(std::int32_t)> answer) override { answer(0); }
  void SetDefaults(const std::vector<RemoteDefault>& defaults, std::function<void()> done) override;
  void Fetch(std::function<void(FetchResult)> answer) override;
  void Activate(std::function<void()> done) override;
  std::int32_t GetInt(std::string_view key) const override;
  bool GetBool(std::string_view key) const override;

 private:
  std::filesystem::path file_;
  std::map<std::string, std::variant<std::int32_t, bool>, std::less<>> defaults_;
  std::map<std::string, double, std::less<>> fetched_;
  std::map<std::string, double, std::less<>> active_;
};

// The game's settings and the sink of its events. Settings start as below (the festival on, as
// its default says) and are replaced by each fetch that succeeds; a fetch whose task faults is
// tried again after 2^min(6, ++retryAttempt) seconds of real time: 16, 32, 64, 64 ... Every
// answer of the source is handled on the main thread. No user identifier is set, ever.
class RemoteConfigController final : public engine::EngineModule {
 public:
  explicit RemoteConfigController(engine::Engine& engine);
  ~RemoteConfigController() override;
  RemoteConfigController(const RemoteConfigController&) = delete;
  RemoteConfigController& operator=(const RemoteConfigController&) = delete;
  static RemoteConfigController& Of(engine::Engine& engine) { return engine.Module<RemoteConfigController>(); }

  // Whether the festival season is on: the one setting the content reads.
  static bool TetHoliday(engine::Engine& engine) { return Of(engine).tetHoliday; }

  void SetSource(std::unique_ptr<RemoteSettingsSource> source) { source_ = std::move(source); }
  void Start();
  void FetchRemoteConfig();
  // Logs an event into the device's own event log, only once the services are initialized.
  void LogEventWithString(std::string_view eventName);

  // Seconds of real time until the retry that is waiting, if any.
  std::optional<double> RetryDue() const;
  const std::vector<double>& RetryDelays() const { return retryDelays_; }

  std::int32_t dependencyStatus = 7;
  bool remoteConfigInitialized = false;
  float timeBetweenInter = 0.0f;
  float timeBetweenInterToReward = 0.0f;
  float timeBetweenInterToOpenads = 0.0f;
  float timeBetweenShowOpenAds = 0.0f;
  float timeDelayFirstShowInter = 0.0f;
  bool onInterCreateCharacter = false;
  bool onInterOpenHouse = false;
  bool onPopupRate = false;
  bool onResetWorld = false;
  bool onInterBack = false;
  bool onCustomDone = false;
  bool onShopBack = false;
  bool tetHoliday = true;
  bool onAudioAds = false;
  std::int32_t indexTVLivingroom = 0;
  std::int32_t audioAdsTime = 0;
  std::int32_t audioAdsInter = 0;
  std::int32_t retryAttempt = 3;

 private:
  void OnDependencies(std::int32_t status);
  void Initialize();
  void OnFetched(const FetchResult& result);
  void CopySettings(const std::string& fetchTime);
  void Post(std::function<void()> work);
  void Tick();

  engine::Engine& engine_;
  std::unique_ptr<RemoteSettingsSource> source_;
  std::optional<double> retryAt_;
  std::vector<double> retryDelays_;
  std::uint64_t hook_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
