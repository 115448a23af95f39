/*
 * Works out from stored consent strings whether ads may be shown, and runs the consent form when
 * that is not settled. ConsentFile loads the stored values, the consent functions read single
 * flags out of them, and ConsentFlow acts on the result. Start either finishes at once or pauses
 * the game and asks the tool, whose answers return through the engine's queue to OnUpdate and
 * OnFormDismissed. Tick ends the wait if no answer comes. The first ending sets finished_, and
 * later ones return early.
 */
#include "game/services/Consent.h"

#include <fstream>
#include <initializer_list>
#include <sstream>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "game/services/EventTracking.h"
#include "game/services/ServiceKeys.h"

std::unique_ptr<ConsentFile> ConsentFile::Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened counts as an empty one, so every read gives its default.
  if (!in) return std::make_unique<ConsentFile>();
  std::ostringstream text;
  text << in.rdbuf();
  return FromJson(text.str());
}

std::unique_ptr<ConsentFile> ConsentFile::FromJson(std::string_view text) {
  auto out = std::make_unique<ConsentFile>();
  auto doc = engine::ParseJson(text, "consent keys");
  if (!doc || !(*doc)->IsObject()) return out;  // unreadable: every read gives its default
  for (const auto& member : (*doc)->GetObject()) {
    const std::string key(member.name.GetString(), member.name.GetStringLength());
    // Numbers and strings are kept apart and other kinds are dropped. A number stored as text is
    // therefore not found by GetInt.
    if (member.value.IsNumber()) {
      out->numbers_[key] = member.value.GetDouble();
    } else if (member.value.IsString()) {
      out->strings_[key] = std::string(member.value.GetString(), member.value.GetStringLength());
    }
  }
  return out;
}

std::int32_t ConsentFile::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const auto it = numbers_.find(key);
  // The range is checked first because casting a double that does not fit is undefined: 3000000000
  // gives the default, while 1.9 is cut to 1.
  if (it == numbers_.end() || it->second < -2147483648.0 || it->second > 2147483647.0) return defaultValue;
  return static_cast<std::int32_t>(it->second);
}

float ConsentFile::GetFloat(std::string_view key, float defaultValue) const {
  const auto it = numbers_.find(key);
  return it == numbers_.end() ? defaultValue : static_cast<float>(it->second);
}

std::string ConsentFile::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto it = strings_.find(key);
  return it == strings_.end() ? std::string(defaultValue) : it->second;
}

namespace consent {

std::filesystem::path FileIn(const std::filesystem::path& dataDir) {
  return dataDir / (std::string(kPackageName) + "_preferences.json");
}

// Positions count from 1: in \"0110\" position 2 reads s[1] and is set, while 0 and 5 are outside
// and give false. The bounds come before the index for that reason.
bool HasAttribute(std::string_view s, int i) {
  return i >= 1 && s.size() >= static_cast<std::size_t>(i) && s[static_cast<std::size_t>(i - 1)] == '1';
}

namespace {

struct Strings {
  std::string purposes;
  std::string vendors;
  std::string vendorInterests;
  std::string purposeInterests;
};

// A missing string is read as empty, which makes every flag in it unset.
Strings Read(const ConsentSource& source) {
  return {source.GetString(kPurposeConsents, ""), source.GetString(kVendorConsents, ""),
          source.GetString(kVendorLegitimateInterests, ""), source.GetString(kPurposeLegitimateInterests, "")};
}

// Needs the vendor's flag and every listed purpose; one missing flag is enough to refuse.
bool ConsentFor(const Strings& s, std::initializer_list<int> purposes) {
  if (!HasAttribute(s.vendors, kVendor)) return false;
  for (int p : purposes) {
    if (!HasAttribute(s.purposes, p)) return false;
  }
  return true;
}

// Each purpose is judged alone, so purpose 2 may rest on interest and purpose 7 on consent. Either
// way the vendor's flag of the same kind is needed.
bool ConsentOrInterestFor(const Strings& s, std::initializer_list<int> purposes) {
  const bool vendorConsent = HasAttribute(s.vendors, kVendor);
  const bool vendorInterest = HasAttribute(s.vendorInterests, kVendor);
  for (int p : purposes) {
    const bool byInterest = HasAttribute(s.purposeInterests, p) && vendorInterest;
    const bool byConsent = HasAttribute(s.purposes, p) && vendorConsent;
    if (!byInterest && !byConsent) return false;
  }
  return true;
}

}  // namespace

// -1 means that no usable number is stored, which keeps it apart from a stored 0.
std::int32_t GetGDPRApplicability(const ConsentSource& source) { return source.GetInt(kGdprApplies, -1); }

bool CanShowAds(const ConsentSource& source) {
  const Strings s = Read(source);
  return ConsentFor(s, {1}) && ConsentOrInterestFor(s, {2, 7, 9, 10});
}

// Asks for purposes 3 and 4 on top of what CanShowAds needs, so it is never true when that is
// false.
bool CanShowPersonalizedAds(const ConsentSource& source) {
  const Strings s = Read(source);
  return ConsentFor(s, {1, 3, 4}) && ConsentOrInterestFor(s, {2, 7, 9, 10});
}

bool IsCMPConsent(const ConsentSource& source) {
  return (CanShowAds(source) || CanShowPersonalizedAds(source)) &&
         source.GetString(kAdditionalConsent, "NO").find(kAdditionalProvider) != std::string::npos;
}

}  // namespace consent

ConsentFlow::ConsentFlow(engine::Engine& engine) : engine_(engine), source_(std::make_unique<ConsentFile>()) {
  hook_ = engine_.AddHook(engine::FramePhase::Input, [this] { Tick(); });
}

ConsentFlow::~ConsentFlow() {
  *alive_ = false;
  // The hook captures this, so it must go before the object does.
  engine_.RemoveHook(hook_);
}

void ConsentFlow::Start() {
  engine::LogLine() << service_keys::kLogApplicability << consent::GetGDPRApplicability(*source_);
  if (IsCMPConsent()) {
    engine::LogLine() << service_keys::kLogUserConsent;
    consentGiven_ = true;
    InitAds();
    finished_ = true;
    return;
  }
  engine::LogLine() << service_keys::kLogUserNotConsent << (consent::CanShowAds(*source_) ? "True" : "False");
  consentGiven_ = false;
  ResetCMP();
}

void ConsentFlow::ResetCMP() {
  paused_ = true;
  // Real time is used because the next line stops scaled time, and Tick could never measure the
  // wait with it.
  pausedAt_ = engine_.GetTime().realtimeSinceStartup;
  engine_.GetTime().timeScale = 0.0f;
  tool_->Reset();
  // The tool may answer on its own thread: the answer waits for the main thread's queue.
  std::weak_ptr<bool> alive = alive_;
  // The posted task may run after this object is gone, so it checks the weak pointer before it
  // touches this.
  engine::Engine* eng = &engine_;
  tool_->RequestUpdate(false, [alive, eng, this](ConsentTool::Answer answer) {
    eng->Queue().Post([alive, this, answer = std::move(answer)]() mutable {
      if (!alive.expired()) OnUpdate(std::move(answer));
    });
  });
}

void ConsentFlow::OnUpdate(ConsentTool::Answer answer) {
  // Drops an answer that arrives after Tick has given up.
  if (finished_) return;
  if (answer.error) {
    finished_ = true;
    // The form never comes on this path: the cover goes as well.
    if (hideCover_) hideCover_();
    Resume();
    InitAds();
    engine::LogLine() << "CONSENT: " << answer.message;
    TrackEvent(engine_, service_keys::kConsentError);
    return;
  }
  // With no form to show, the flow ends as if one had been closed without an error.
  if (!answer.formRequired) {
    OnFormDismissed({});
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  engine::Engine* eng = &engine_;
  tool_->ShowForm([alive, eng, this](std::string error) {
    eng->Queue().Post([alive, this, error = std::move(error)] {
      if (!alive.expired()) OnFormDismissed(error);
    });
  });
}

void ConsentFlow::OnFormDismissed(const std::string& error) {
  if (finished_) return;
  finished_ = true;
  if (hideCover_) hideCover_();
  Resume();
  if (!error.empty()) {
    InitAds();
    engine::LogLine() << "CONSENT: " << error;
    TrackEvent(engine_, service_keys::kFormError);
    return;
  }
  consentGiven_ = IsCMPConsent();
  InitAds();
  TrackEvent(engine_, service_keys::kConsentComplete);
}

void ConsentFlow::Resume() {
  // Only a pause made by ResetCMP is undone. The scale goes back to 1, not to an earlier value.
  if (!paused_) return;
  paused_ = false;
  engine_.GetTime().timeScale = 1.0f;
}

void ConsentFlow::InitAds() {
  if (isInitAds) return;
  isInitAds = true;
}

void ConsentFlow::Tick() {
  if (!paused_ || finished_) return;
  // A tool that never answers must not keep a child's game frozen.
  if (engine_.GetTime().realtimeSinceStartup - pausedAt_ < kPauseLimit) return;
  // Set before the rest, so a late answer finds the flow closed.
  finished_ = true;
  if (hideCover_) hideCover_();
  Resume();
  InitAds();
  engine::LogLine() << "CONSENT: no answer from the consent tool; the game goes on";
  TrackEvent(engine_, service_keys::kConsentError);
}
