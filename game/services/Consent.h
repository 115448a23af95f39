#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Engine.h"

// The consent keys a consent tool leaves on the device, and the decisions the game takes from
// them. This build ships no consent tool and no advertising, so the keys are normally absent and
// every answer is "no"; the decisions still run exactly as they would behind a real tool.
class ConsentSource {
 public:
  virtual ~ConsentSource() = default;
  virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const = 0;
  virtual float GetFloat(std::string_view key, float defaultValue) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
};

// The keys as a small JSON object in the data folder ("<package>_preferences.json"); a missing or
// unreadable file, a missing key or a value of another kind all give the default.
class ConsentFile final : public ConsentSource {
 public:
  static std::unique_ptr<ConsentFile> Read(const std::filesystem::path& file);
  static std::unique_ptr<ConsentFile> FromJson(std::string_view text);

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
  float GetFloat(std::string_view key, float defaultValue) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;

 private:
  std::map<std::string, double, std::less<>> numbers_;
  std::map<std::string, std::string, std::less<>> strings_;
};

namespace consent {

inline constexpr const char* kPackageName = "com.plumvale.game";
inline constexpr std::string_view kGdprApplies = "IABTCF_gdprApplies";
inline constexpr std::string_view kPurposeConsents = "IABTCF_PurposeConsents";
inline constexpr std::string_view kVendorConsents = "IABTCF_VendorConsents";
inline constexpr std::string_view kVendorLegitimateInterests = "IABTCF_VendorLegitimateInterests";
inline constexpr std::string_view kPurposeLegitimateInterests = "IABTCF_PurposeLegitimateInterests";
inline constexpr std::string_view kAdditionalConsent = "IABTCF_AddtlConsent";
inline constexpr int kVendor = 755;
inline constexpr std::string_view kAdditionalProvider = "2878";

// The file the keys are read from, in the data folder.
std::filesystem::path FileIn(const std::filesystem::path& dataDir);

// True when `s` has at least `i` characters and its character number `i` (from 1) is '1'.
bool HasAttribute(std::string_view s, int i);

std::int32_t GetGDPRApplicability(const ConsentSource& source);
bool CanShowAds(const ConsentSource& source);
bool CanShowPersonalizedAds(const ConsentSource& source);
bool IsCMPConsent(const ConsentSource& source);

}  // namespace consent

// What a consent tool would be asked to do. The one this game ships answers at once that no form
// is needed; tests hand in tools that fail or never answer.
class ConsentTool {
 public:
  struct Answer {
    bool error = false;
    bool formRequired = false;
    std::string message;
  };
  virtual ~ConsentTool() = default;
  virtual void Reset() = 0;
  // May answer at once, later, from another thread, or never.
  virtual void RequestUpdate(bool underAgeOfConsent, std::function<void(Answer)> answer) = 0;
  // Shows the form; `dismissed` gets the error text, empty when none.
  virtual void ShowForm(std::function<void(std::string)> dismissed) = 0;
};

class LocalConsentTool final : public ConsentTool {
 public:
  void Reset() override {}
  void RequestUpdate(bool /*underAgeOfConsent*/, std::function<void(Answer)> answer) override { answer(Answer{}); }
  void ShowForm(std::function<void(std::string)> dismissed) override { dismissed({}); }
};

// The consent part of the start-up: reads the keys, logs the decision and, without consent, runs
// the reset through the consent tool with the game paused. Every answer of the tool comes back
// through the main-thread queue, and the pause ends after at most kPauseLimit seconds of real
// time even when the tool never answers.
class ConsentFlow final : public engine::EngineModule {  // given: MobileAdsController (its consent start-up)
 public:
  static constexpr double kPauseLimit = 5.0;

  explicit ConsentFlow(engine::Engine& engine);
  ~ConsentFlow() override;
  ConsentFlow(const ConsentFlow&) = delete;
  ConsentFlow& operator=(const ConsentFlow&) = delete;
  static ConsentFlow& Of(engine::Engine& engine) { return engine.Module<ConsentFlow>(); }

  void SetSource(std::unique_ptr<ConsentSource> source) { source_ = std::move(source); }
  void SetTool(std::unique_ptr<ConsentTool> tool) { tool_ = std::move(tool); }
  // Hides the panel that covers the screen while consent is resolved.
  void SetHideCover(std::function<void()> hide) { hideCover_ = std::move(hide); }

  void Start();
  const ConsentSource& Source() const { return *source_; }
  bool IsCMPConsent() const { return consent::IsCMPConsent(*source_); }
  bool IsPaused() const { return paused_; }
  bool IsInitAds() const { return isInitAds; }  // given: isInitAds
  bool HasConsentGiven() const { return consentGiven_; }

 private:
  void ResetCMP();
  void OnUpdate(ConsentTool::Answer answer);
  void OnFormDismissed(const std::string& error);
  void Resume();
  void InitAds();
  void Tick();

  engine::Engine& engine_;
  std::unique_ptr<ConsentSource> source_;
  std::unique_ptr<ConsentTool> tool_ = std::make_unique<LocalConsentTool>();
  std::function<void()> hideCover_;
  bool paused_ = false;
  double pausedAt_ = 0.0;
  bool isInitAds = false;
  bool consentGiven_ = false;
  bool finished_ = false;  // the flow answered or timed out; later answers are ignored
  std::uint64_t hook_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
