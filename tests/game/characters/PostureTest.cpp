/*
 * Checks the two steps that decide how a placed character moves: PostureForPlace turns a place
 * into a posture, and ChoosePosture turns that posture and the current animation into a
 * transition, its length and a looping idle. A table covers the places, and separate cases cover
 * animations that carry on, putting down and headphones. The last test ties postures to whether
 * the mouth accepts food.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/characters/CharacterAnimationHandle.h"
#include "game/characters/CharacterBodyPart.h"

// Which posture a place gives, and what a character just put there plays.
namespace {

using ID = ObjectID::ID;

// One row holds the place and everything expected from both steps, so a new place needs only a new
// row.
struct PlaceCase {
  ID place;
  IdleType posture;
  std::string transition;  // played first ("" for none)
  float seconds;
  std::string idle;  // then looping
};

// The posture found is compared first, then the expected posture is passed on, so a wrong mapping
// does not also spoil the animation checks. With "hold" playing, the dancing carpet gives no
// transition, while standing uses "idle" as both transition and loop.
TEST(Posture, EachPlaceGivesItsPostureAndIdle) {
  // A character carried there: it was playing "hold".
  const PlaceCase cases[] = {
      {ID::None, IdleType::Stand, "idle", 0.0f, "idle"},
      {ID::Stand_Obj, IdleType::Stand, "idle", 0.0f, "idle"},
      {ID::BrushTeeth, IdleType::Stand, "idle", 0.0f, "idle"},
      {ID::Sit_Obj, IdleType::Sit, "idle_to_sit", 0.53f, "sit1"},
      {ID::Cushions, IdleType::Sit, "idle_to_sit", 0.53f, "sit1"},
      {ID::StudyChair2, IdleType::Sit, "idle_to_sit", 0.53f, "sit1"},
      {ID::Lie_Obj, IdleType::Lie, "idle_to_lie1", 0.66f, "lie1"},
      {ID::Hang_Obj, IdleType::Hang, "hold", 0.0f, "hold"},
      {ID::Sit_Toilet_Obj, IdleType::Sit_Toilet, "sit_toilet1", 0.0f, "sit_toilet1"},
      {ID::Bathub_Lie_Obj, IdleType::Lie_Bath, "idle_to_sit_bathtab", 0.33f, "sit_bathtub"},
      {ID::CarpetAudition, IdleType::DancingCarpet, "", 0.0f, "idle"},
      {ID::Casher_Sit_Chair, IdleType::Casher, "idle_to_sit", 0.53f, "sit1"},
      {ID::BackDropSlot2, IdleType::LNYPoseSlot, "idle", 0.0f, "idle"},
      {ID::StadiumCarpet, IdleType::YogaCarpet, "idle", 0.0f, "idle"},
      {ID::StadiumFootballField, IdleType::FootballField, "idle", 0.0f, "idle"},
      {ID::StadiumSeat, IdleType::Stadium_Seating, "idle_to_sit", 0.53f, "sit1"},
      {ID::StadiumGoalKeeperPlace, IdleType::Stadium_GoalKeeper, "idle", 0.0f, "idle"},
      {ID::StadiumPenaltyPlace, IdleType::Stadium_Penalty, "idle", 0.0f, "idle"},
      {ID::ClassStudentSit, IdleType::Sit_Student, "idle_to_sit", 0.53f, "student_sit"},
      {ID::ClassTeacherSit, IdleType::Sit_Teacher, "idle_to_sit", 0.53f, "sit1"},
      {ID::ClassTeacherStand, IdleType::Teacher_Place, "idle", 0.0f, "idle"},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.place));
    EXPECT_EQ(PostureForPlace(c.place), c.posture);
    PostureInputs in;
    in.currentAnim = "hold";
    in.trackAnim = "hold";
    const PostureChoice choice = ChoosePosture(c.posture, in);
    EXPECT_EQ(choice.idleAnim, c.idle);
    EXPECT_EQ(choice.idleTransAnim, c.transition);
    EXPECT_FLOAT_EQ(choice.transTime, c.seconds);
  }
}

// One input is changed from case to case, so a value set earlier stays until it is overwritten.
TEST(Posture, KeepsWhatFitsThePlace) {
  PostureInputs in;
  // Restored onto a chair in a seated emote: it goes on.
  in.currentAnim = "sit_wave";
  EXPECT_EQ(ChoosePosture(IdleType::Sit, in).idleAnim, "sit_wave");
  // Killed during the sit-down: it sits down again.
  in.currentAnim = "idle_to_sit";
  EXPECT_EQ(ChoosePosture(IdleType::Sit, in).idleAnim, "sit1");
  // A dance goes on when the carpet's posture is chosen again.
  in.currentAnim = "dance2";
  EXPECT_EQ(ChoosePosture(IdleType::DancingCarpet, in).idleAnim, "dance2");
  // Lying already: the lie itself is the way in.
  in.currentAnim = "lie1";
  // The two names differ here to show which one counts: the transition comes from currentAnim, not
  // from the track.
  in.trackAnim = "lie_roll";
  EXPECT_EQ(ChoosePosture(IdleType::Lie, in).idleTransAnim, "lie1");
}

// The put-down flag swaps the plain "idle" transition for a 0.66 second "put_down"; the loop
// afterwards is still "idle".
TEST(Posture, PutDownFreeAndHeadphones) {
  PostureInputs in;
  in.currentAnim = "hold";
  in.isPutDownStand = true;
  const PostureChoice put = ChoosePosture(IdleType::Stand, in);
  EXPECT_EQ(put.idleTransAnim, "put_down");
  EXPECT_FLOAT_EQ(put.transTime, 0.66f);
  EXPECT_EQ(put.idleAnim, "idle");

  PostureInputs fresh;
  fresh.headphoneOnHead = true;
  EXPECT_EQ(ChoosePosture(IdleType::Stand, fresh).idleAnim, "headphone");
}

TEST(Posture, TheMouthTakesFoodOnlyStandingOnTheFloorOrTheField) {
  // Runs over the raw values 0 to 16, so a posture numbered higher is not checked until this bound
  // is raised.
  for (int p = 0; p <= 16; ++p) {
    const auto posture = static_cast<IdleType>(p);
    const bool open =
        posture == IdleType::Stand || posture == IdleType::FootballField || posture == IdleType::Stadium_GoalKeeper;
    EXPECT_EQ(CharacterBodyPart::MouthOpenIn(posture), open) << p;
  }
  EXPECT_TRUE(CharacterBodyPart::IsDrink(ID::Glass1));
  EXPECT_FALSE(CharacterBodyPart::IsDrink(ID::Bread));
}

}  // namespace
