// The feedback mail link and the grown-ups' hold check.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/services/Feedback.h"
#include "game/services/ParentalGate.h"

namespace {

TEST(FeedbackTest, EscapingTable) {
  struct Row {
    const char* text;
    const char* escaped;
  };
  // Escaping works on the UTF-8 bytes, not on characters: the one letter between T and t in the
  // Vietnamese row is three bytes and becomes %E1%BA%BF. Letters, digits and . - _ ~ stay as they
  // are.
  const Row rows[] = {
      {"", ""},
      {"Plumvale", "Plumvale"},
      {"a b", "a%20b"},
      {"a+b", "a%2Bb"},  // a literal plus is not a space
      {"1.2.3-x_y~z", "1.2.3-x_y~z"},
      {"50% & more?", "50%25%20%26%20more%3F"},
      {"a=b/c#d", "a%3Db%2Fc%23d"},
      {"Tết", "T%E1%BA%BFt"},
      {"line\nbreak", "line%0Abreak"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(MyEscapeURL(row.text), row.escaped);
  }
}

TEST(FeedbackTest, MailLink) {
  // Only the subject and body text are escaped; the address and the separators ?, = and & must
  // stay literal for the link to work.
  EXPECT_EQ(feedback::MailLink("makers@example.org", "0.1.0"),
            "mailto:makers@example.org?subject=Feedback%20Plumvale-Version%200.1.0"
            "&body=Please%20tell%20us%20what%20we%20can%20improve%20in%20the%20game.");
}

TEST(FeedbackTest, TheHoldCheckRefusesTapsAndShortHolds) {
  struct Row {
    const char* what;
    std::vector<std::pair<double, bool>> frames;  // (real time, held)
    bool passes;
  };
  // Letting go starts the count again. In the last row the new hold begins at 2.5, so 5.4 is only
  // 2.9 s in and 5.5 completes the 3 s.
  const Row rows[] = {
      {"a quick tap", {{0.0, true}, {0.1, false}, {5.0, false}}, false},
      {"many quick taps over more than 3 s",
       {{0, true}, {1, false}, {1.1, true}, {2, false}, {2.1, true}, {3.2, false}},
       false},
      {"let go just before 3 s", {{0.0, true}, {2.9, true}, {3.0, false}}, false},
      {"held 3 s", {{0.0, true}, {1.5, true}, {3.0, true}}, true},
      {"let go, then held 3 s anew", {{0.0, true}, {2.0, false}, {2.5, true}, {5.4, true}, {5.5, true}}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    HoldGate gate;
    bool passed = false;
    // Each frame overwrites the result, so the last one decides.
    for (const auto& [t, held] : row.frames) passed = gate.Update(held, t);
    EXPECT_EQ(passed, row.passes);
    EXPECT_EQ(gate.Passed(), row.passes);
  }
  HoldGate gate;
  gate.Update(true, 10.0);
  // 1.5 s of the 3 s hold is half.
  EXPECT_NEAR(gate.Progress(11.5), 0.5, 1e-9);
  gate.Update(false, 11.5);
  EXPECT_EQ(gate.Progress(11.6), 0.0);
}

}  // namespace
