// The consent decision read from the device's consent keys, and the consent part of the start-up
// with tools that answer, fail or never answer.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "game/services/AnalyticsChannel.h"
#include "game/services/Consent.h"
#include "tests/game/services/ServicesFixture.h"

namespace {

// A purpose string with '1' at the given purposes (1-based), as long as the largest of them.
std::string Purposes(std::vector<int> ones, std::size_t length = 10) {
  // Each place starts as refused, so a purpose left out of ones reads '0'. Passing a length of 9
  // with ones up to 9 puts purpose 10 past the end of the string instead.
  std::string s(length, '0');
  for (int p : ones) {
    // The string only grows here: Purposes({12}) ends up 12 long, while Purposes({3}) stays at 10.
    if (static_cast<std::size_t>(p) > s.size()) s.resize(static_cast<std::size_t>(p), '0');
    // Purpose p sits at index p - 1, so p must be at least 1; a 0 would wrap round to a huge
    // index.
    s[static_cast<std::size_t>(p - 1)] = '1';
  }
  return s;
}

// A vendor string: our vendor's place (755) set or not, or a string that stops before it.
std::string Vendor(bool set) { return std::string(754, '0') + (set ? "1" : "0"); }
// All 754 places are '1', so a row using it can fail on the vendor only because place 755 is
// absent.
const std::string kShortVendor(754, '1');

// An empty optional leaves the key out of the JSON altogether, which is a different input from a
// key that is present and refuses everything.
struct Keys {
  std::optional<int> gdpr;
  std::optional<std::string> purposes, vendors, vendorInterests, purposeInterests, additional;
};

// Values go in without escaping, so they must not hold quotes or backslashes; the strings used
// here have none.
std::string ToJson(const Keys& k) {
  std::string out = "{";
  auto add = [&out](const char* key, const std::string& value) {
    // Until the first key is added, out holds just the opening brace, so a length over 1 means a
    // comma is due.
    if (out.size() > 1) out += ",";
    // The value is inserted as it is: callers put the quotes around strings, and the number stays
    // bare so that it can be read as an integer.
    out += std::string("\"") + key + "\":" + value;
  };
  if (k.gdpr) add("IABTCF_gdprApplies", std::to_string(*k.gdpr));
  if (k.purposes) add("IABTCF_PurposeConsents", "\"" + *k.purposes + "\"");
  if (k.vendors) add("IABTCF_VendorConsents", "\"" + *k.vendors + "\"");
  if (k.vendorInterests) add("IABTCF_VendorLegitimateInterests", "\"" + *k.vendorInterests + "\"");
  if (k.purposeInterests) add("IABTCF_PurposeLegitimateInterests", "\"" + *k.purposeInterests + "\"");
  if (k.additional) add("IABTCF_AddtlConsent", "\"" + *k.additional + "\"");
  return out + "}";
}

const std::string kAll = Purposes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
// The row that drops 2878 from this string expects IsCMPConsent to turn false while both ad
// answers stay true.
const std::string kAdditional = "2~1301.2878~dv.";

TEST(ConsentTest, DecisionTable) {
  struct Row {
    const char* what;
    // Filled in the order gdpr, purposes, vendors, vendorInterests, purposeInterests, additional;
    // {} leaves that key out.
    Keys keys;
    int applies;
    // The rows expect ads wherever they expect personalized or cmp, but not the other way round:
    // ads can be true with either of the two false.
    bool ads, personalized, cmp;
  };
  // Several rows come in pairs that differ in one input. With consents "1011000000" and interests
  // "0100001011", purposes 2, 7, 9 and 10 rest on interest alone: ads are allowed while place 755
  // of the vendor interests is '1', and refused in the next row, where it is '0'.
  const Row rows[] = {
      {"no keys at all", {}, -1, false, false, false},
      {"everything consented", {1, kAll, Vendor(true), {}, {}, kAdditional}, 1, true, true, true},
      {"everything but the additional consent key (default NO)",
       {1, kAll, Vendor(true), {}, {}, {}},
       1,
       true,
       true,
       false},
      {"additional consent without the provider", {1, kAll, Vendor(true), {}, {}, "2~1301~dv."}, 1, true, true, false},
      {"vendor string stops before our place", {0, kAll, kShortVendor, {}, {}, kAdditional}, 0, false, false, false},
      {"our vendor refused", {1, kAll, Vendor(false), Vendor(true), kAll, kAdditional}, 1, false, false, false},
      {"purpose 1 missing",
       {1, Purposes({2, 3, 4, 7, 9, 10}), Vendor(true), {}, {}, kAdditional},
       1,
       false,
       false,
       false},
      {"purposes 2,7,9,10 by legitimate interest only",
       {1, Purposes({1, 3, 4}), Vendor(true), Vendor(true), Purposes({2, 7, 9, 10}), kAdditional},
       1,
       true,
       true,
       true},
      {"interest for the purposes but not for our vendor",
       {1, Purposes({1, 3, 4}), Vendor(true), Vendor(false), Purposes({2, 7, 9, 10}), kAdditional},
       1,
       false,
       false,
       false},
      {"basic ads only (3 and 4 refused)",
       {1, Purposes({1, 2, 7, 9, 10}), Vendor(true), {}, {}, kAdditional},
       1,
       true,
       false,
       true},
      {"personalised only is impossible without purpose 1",
       {1, Purposes({3, 4, 2, 7, 9, 10}), Vendor(true), {}, {}, kAdditional},
       1,
       false,
       false,
       false},
      {"purpose string shorter than purpose 10",
       {1, Purposes({1, 2, 3, 4, 7, 9}, 9), Vendor(true), {}, {}, kAdditional},
       1,
       false,
       false,
       false},
      {"purpose 10 by consent, 9 by interest",
       {1, Purposes({1, 2, 7, 10}), Vendor(true), Vendor(true), Purposes({9}), kAdditional},
       1,
       true,
       false,
       true},
  };
  for (const Row& row : rows) {
    // Names the row in a failure. The checks below are EXPECTs, so one wrong row does not hide the
    // later ones.
    SCOPED_TRACE(row.what);
    auto file = ConsentFile::FromJson(ToJson(row.keys));
    EXPECT_EQ(consent::GetGDPRApplicability(*file), row.applies);
    EXPECT_EQ(consent::CanShowAds(*file), row.ads);
    EXPECT_EQ(consent::CanShowPersonalizedAds(*file), row.personalized);
    EXPECT_EQ(consent::IsCMPConsent(*file), row.cmp);
  }
}

TEST(ConsentTest, HasAttributeCountsFromOne) {
  EXPECT_TRUE(consent::HasAttribute("10", 1));
  EXPECT_FALSE(consent::HasAttribute("10", 2));
  EXPECT_FALSE(consent::HasAttribute("10", 3));  // past the end
  // Place 0 lies before the first one and must be refused, not turned into an index below zero.
  EXPECT_FALSE(consent::HasAttribute("1", 0));
  EXPECT_FALSE(consent::HasAttribute("", 1));
}

TEST(ConsentTest, UnreadableOrMistypedKeysGiveTheDefaults) {
  // The first three texts hold no JSON object. The last one does, but with the types swapped, and
  // nothing may be converted: the string "1" must give the default -1, not the integer 1.
  for (const char* text : {"", "{", "[1,2]", "{\"IABTCF_gdprApplies\":\"1\",\"IABTCF_AddtlConsent\":5}"}) {
    SCOPED_TRACE(text);
    auto file = ConsentFile::FromJson(text);
    EXPECT_EQ(file->GetInt("IABTCF_gdprApplies", -1), -1);
    EXPECT_EQ(file->GetString("IABTCF_AddtlConsent", "NO"), "NO");
    EXPECT_FALSE(consent::IsCMPConsent(*file));
  }
  testsupport::TempDir dir;
  // A missing file still yields an object that can be asked, so callers need no separate case for
  // it.
  EXPECT_EQ(ConsentFile::Read(dir.Path() / "missing.json")->GetInt("IABTCF_gdprApplies", -1), -1);
}

// A consent tool run by the test: it answers when told to, from wherever the test likes.
class ScriptedTool final : public ConsentTool {
 public:
  // Lives in the test while the tool only refers to it, so the callbacks and the count stay within
  // reach after the flow has taken ownership of the tool.
  struct State {
    std::function<void(Answer)> update;
    std::function<void(std::string)> form;
    int resets = 0;
  };
  explicit ScriptedTool(State& state) : state_(state) {}
  void Reset() override { ++state_.resets; }
  void RequestUpdate(bool /*underAge*/, std::function<void(Answer)> answer) override {
    // Kept without being called, so the test picks the moment and the thread of the answer. An
    // empty function means that no update was requested.
    state_.update = std::move(answer);
  }
  void ShowForm(std::function<void(std::string)> dismissed) override { state_.form = std::move(dismissed); }

 private:
  State& state_;
};

bool Tracked(engine::Engine& eng, const std::string& name) {
  for (const auto& e : AnalyticsChannel::Of(eng).Events()) {
    if (e == name) return true;
  }
  return false;
}

TEST(ConsentTest, ConsentGivenSkipsTheResetAndNeverPauses) {
  testsupport::TempDir dir;
  // Takes the bare file name from FileIn, so the test writes the very file that is read back below
  // and does not repeat its name.
  dir.Write(consent::FileIn(".").filename().string(), ToJson({1, kAll, Vendor(true), {}, {}, kAdditional}));
  ServicesRun run(dir.Path());
  ConsentFlow& flow = ConsentFlow::Of(run.Eng());
  // The source has to be in place before Start, because the expectations are checked right after
  // it without running a frame.
  flow.SetSource(ConsentFile::Read(consent::FileIn(dir.Path())));
  ScriptedTool::State tool;
  flow.SetTool(std::make_unique<ScriptedTool>(tool));
  flow.Start();
  EXPECT_TRUE(flow.HasConsentGiven());
  EXPECT_TRUE(flow.IsInitAds());
  EXPECT_FALSE(flow.IsPaused());
  EXPECT_EQ(tool.resets, 0);
  EXPECT_EQ(run.Eng().GetTime().timeScale, 1.0f);
}

TEST(ConsentTest, EveryEndOfTheResetResumesTheGame) {
  enum class End { UpdateError, NoForm, FormDone, FormError, NeverAnswers, FromAnotherThread };
  struct Row {
    const char* what;
    End end;
    // A failed update and a tool that stays silent are reported under the same event; an error
    // from the form has its own.
    const char* event;
  };
  const Row rows[] = {
      {"the update fails", End::UpdateError, "consent_Error"},
      {"no form is needed", End::NoForm, "consent_Complete"},
      {"the form is dismissed", End::FormDone, "consent_Complete"},
      {"the form reports an error", End::FormError, "form_Error"},
      {"the tool never answers", End::NeverAnswers, "consent_Error"},
      {"the tool answers on its own thread", End::FromAnotherThread, "consent_Complete"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    testsupport::TempDir dir;
    ServicesRun run(dir.Path());
    ConsentFlow& flow = ConsentFlow::Of(run.Eng());
    ScriptedTool::State tool;
    flow.SetTool(std::make_unique<ScriptedTool>(tool));
    bool coverHidden = false;
    flow.SetHideCover([&coverHidden] { coverHidden = true; });
    // No consent keys were written for this run, so Start goes to the reset and pauses at once,
    // before any frame has run.
    flow.Start();
    ASSERT_TRUE(flow.IsPaused());
    EXPECT_EQ(run.Eng().GetTime().timeScale, 0.0f);
    EXPECT_EQ(tool.resets, 1);
    // Has to stop the test here, since calling an empty std::function throws.
    ASSERT_TRUE(tool.update);
    switch (row.end) {
      case End::UpdateError:
        // In these answers the first field is true only for the failing update, and the second
        // only where a form has to follow.
        tool.update({true, false, "offline"});
        break;
      case End::NoForm:
        tool.update({false, false, {}});
        break;
      case End::FormDone:
      case End::FormError:
        tool.update({false, true, {}});
        // The form is asked for only after a frame has taken the update's answer off the queue;
        // without this frame tool.form would still be empty.
        run.Eng().Frame();
        ASSERT_TRUE(tool.form);
        EXPECT_TRUE(flow.IsPaused());  // the form is up: still paused
        // An empty string stands for a form dismissed without an error.
        tool.form(row.end == End::FormError ? "form broke" : "");
        break;
      case End::FromAnotherThread:
        // Joining at once means the callback has returned before the checks go on, so the test
        // itself has no race on the flow.
        std::thread([&tool] { tool.update({false, false, {}}); }).join();
        break;
      case End::NeverAnswers:
        break;
    }
    // The answer counts only once the main thread has taken it off its queue.
    EXPECT_TRUE(flow.IsPaused());
    // Time must be counted in real seconds, as timeScale is 0 during the pause. Only the silent
    // row runs past kPauseLimit; the others get just enough time for the queue.
    run.RunReal(row.end == End::NeverAnswers ? ConsentFlow::kPauseLimit + 0.1 : 0.05);
    EXPECT_FALSE(flow.IsPaused());
    EXPECT_EQ(run.Eng().GetTime().timeScale, 1.0f);
    // Ads are initialised after errors and the timeout too, although HasConsentGiven stays false
    // because no keys were stored.
    EXPECT_TRUE(flow.IsInitAds());
    EXPECT_TRUE(coverHidden);
    EXPECT_TRUE(Tracked(run.Eng(), row.event));
    EXPECT_FALSE(flow.HasConsentGiven());
  }
}

TEST(ConsentTest, AnAnswerAfterTheTimeoutChangesNothing) {
  testsupport::TempDir dir;
  ServicesRun run(dir.Path());
  ConsentFlow& flow = ConsentFlow::Of(run.Eng());
  ScriptedTool::State tool;
  flow.SetTool(std::make_unique<ScriptedTool>(tool));
  flow.Start();
  run.RunReal(ConsentFlow::kPauseLimit + 0.1);
  ASSERT_FALSE(flow.IsPaused());
  // Counted after the timeout has sent its own event, so any event caused by the late answer would
  // change the number.
  const auto before = AnalyticsChannel::Of(run.Eng()).Events().size();
  // The callback is still held in the state, so a late tool can call it although the flow has
  // moved on.
  tool.update({false, false, {}});
  run.RunReal(0.1);
  EXPECT_EQ(AnalyticsChannel::Of(run.Eng()).Events().size(), before);
  EXPECT_EQ(run.Eng().GetTime().timeScale, 1.0f);
}

}  // namespace
