/*
 * Drives the working-days object only through the generic class interface, with the clock fixed to
 * a weekday morning. It checks the count, the base error texts, that instances freeze to nothing
 * and thaw from any bytes, and that other slots throw TAbstractCallError.
 */
#include "objects/arbeit/arbeit_object.h"

#include <memory>

#include <gtest/gtest.h>

#include "base/stream.h"
#include "base/local_clock.h"

namespace vel {
namespace {

// Wednesday 15 May 2024 at 09:00 is before noon, so period 105 still counts today.
TLocalTime MayFifteenthMorning() { return {2024, 5, 15, 9, 0}; }

class ArbeitObjectTest : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = SetLocalClock(&MayFifteenthMorning); }
  // Puts back whichever clock was installed before, so later tests see their own.
  void TearDown() override { SetLocalClock(previous_); }

  // Used only through the base class, as a proxy does.
  std::unique_ptr<TVelBaseObjectClass> class_ = MakeArbeitObjectClass();

 private:
  TLocalClock previous_ = nullptr;
};

TEST_F(ArbeitObjectTest, ArbeitstageThroughTheSlotTable) {
  const TVelBaseObjectClass& c = *class_;
  EXPECT_EQ(c.Arbeitstage(2024, 0, 0, 0), 254);
  EXPECT_EQ(c.Arbeitstage(2024, 0, 0, 2047), 245);
  // 1536 sets the Christmas Eve and New Year's Eve bits, taking two of December's 20 days.
  EXPECT_EQ(c.Arbeitstage(2024, 12, 0, 1536), 18);
  // 15 to 31 May has 13 weekdays, less Whit Monday on the 20th.
  EXPECT_EQ(c.Arbeitstage(2024, 105, 0, 0), 12);
  EXPECT_EQ(c.Arbeitstage(2024, 45, 0, 0), -1);
  EXPECT_EQ(c.Arbeitstage(0, 1, 0, 0), -1);
}

TEST_F(ArbeitObjectTest, ErrorTextsAreThoseOfTheBase) {
  EXPECT_EQ(class_->GetErrorMessage(-1), UnknownErrorText(-1));
  EXPECT_EQ(class_->GetErrorMessage(3),
            "Es ist der unbekannte Fehler Nr. 3 aufgetreten.");
}

TEST_F(ArbeitObjectTest, InstancesCarryNoStateAcrossFreezeAndThaw) {
  std::unique_ptr<TVelBaseObject> object = class_->Create();
  ASSERT_NE(dynamic_cast<TVelArbeitObject*>(object.get()), nullptr);
  TMemoryStream frozen;
  object->Freeze(frozen);
  EXPECT_EQ(frozen.Size(), 0);
  EXPECT_EQ(object->GetLastError(), kNoFurtherInformation);

  TMemoryStream garbage("not a state stream at all");
  std::unique_ptr<TVelBaseObject> thawed = class_->Thaw(garbage);
  EXPECT_NE(dynamic_cast<TVelArbeitObject*>(thawed.get()), nullptr);
}

TEST_F(ArbeitObjectTest, OtherSlotsAreAbstract) {
  EXPECT_THROW(class_->TestBlzKto("10000000", "1"), TAbstractCallError);
  std::unique_ptr<TVelBaseObject> object = class_->Create();
  EXPECT_THROW(object->ReadMt940(0, "", "", "", "", "", 0), TAbstractCallError);
}

}  // namespace
}  // namespace vel
