/*
 * Checks the defaults of the service base: the error text built from a code, the instance's fixed
 * last-error text and empty freeze, Thaw routed through an overriding Create, the abstract-call
 * error of unimplemented slots at both levels, the level split of the slot table, and the byte
 * layout of the version record.
 */
#include "base/vel_base_object.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vel {
namespace {

TEST(VelBaseObjectTest, ErrorMessageCarriesTheCode) {
  TVelBaseObjectClass base;
  EXPECT_EQ(base.GetErrorMessage(7), "Es ist der unbekannte Fehler Nr. 7 aufgetreten.");
  EXPECT_EQ(base.GetErrorMessage(-5), "Es ist der unbekannte Fehler Nr. -5 aufgetreten.");
}

TEST(VelBaseObjectTest, BaseInstanceBehaviour) {
  TVelBaseObjectClass base;
  std::unique_ptr<TVelBaseObject> object = base.Create();
  ASSERT_NE(object, nullptr);
  // This text matches kNoFurtherInformation, and the stream stays empty because the base Freeze
  // writes nothing.
  EXPECT_EQ(object->GetLastError(), "Keine weiteren Informationen verf\xFCgbar.");
  TMemoryStream stream;
  object->Freeze(stream);
  EXPECT_EQ(stream.Size(), 0);
}

// A class that overrides Create but not Thaw still thaws to its own kind.
class CountingObject : public TVelBaseObject {
 public:
  std::string GetLastError() override { return "counting"; }
};
class CountingClass : public TVelBaseObjectClass {
 public:
  std::unique_ptr<TVelBaseObject> Create() const override {
    ++created;
    return std::make_unique<CountingObject>();
  }
  // Mutable because Create is const; it counts calls so that the thaw test can see Thaw went
  // through Create.
  mutable int created = 0;
};

TEST(VelBaseObjectTest, ThawIgnoresTheStreamAndUsesCreate) {
  CountingClass velclass;
  // The bytes are arbitrary, since the base Thaw must not read them, so any content passes.
  TMemoryStream garbage("\x01\x02 arbitrary bytes TarvoKey\x05");
  std::unique_ptr<TVelBaseObject> thawed = velclass.Thaw(garbage);
  EXPECT_EQ(velclass.created, 1);
  EXPECT_EQ(thawed->GetLastError(), "counting");
}

TEST(VelBaseObjectTest, UnimplementedSlotsRaiseAbstractCall) {
  TVelBaseObjectClass base;
  std::unique_ptr<TVelBaseObject> object = base.Create();
  try {
    base.TestBlzKto("10000000", "1");
    FAIL() << "no abstract-call error";
  } catch (const TAbstractCallError& e) {
    EXPECT_EQ(e.slot(), kSlotTestBlzKto);
    // The error must name the operation as well as carry the slot number.
    EXPECT_NE(std::string(e.what()).find("TestBlzKto"), std::string::npos);
  }
  EXPECT_THROW(base.Arbeitstage(2024, 1, 0, 0), TAbstractCallError);
  EXPECT_THROW(base.GetVersionRecord(), TAbstractCallError);
  EXPECT_THROW(object->GetFirstBank(), TAbstractCallError);
  EXPECT_THROW(object->TestBic("X"), TAbstractCallError);
  EXPECT_THROW(object->SetBankHour(1), TAbstractCallError);
}

TEST(VelBaseObjectTest, SlotTableLevels) {
  int class_level = 0;
  for (const SlotInfo& slot : kSlotTable) {
    if (slot.level == SlotLevel::kClass) ++class_level;
  }
  // Create, Thaw, GetErrorMessage, 5..17 and Arbeitstage.
  EXPECT_EQ(class_level, 3 + 13 + 1);
  EXPECT_EQ(kSlotTable[kSlotGetFirstMatch].level, SlotLevel::kInstance);
  EXPECT_STREQ(kSlotTable[kSlotSepaCommand].name, "SepaCommand");
}

TEST(VersionRecordTest, FieldsAreLittleEndianAtFixedOffsets) {
  TVersionRecord record{};
  record.Year = 2013;
  record.ValidFrom = 41526.0;
  const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
  // Year sits at offset 226 with its low byte first: 2013 is 0x07DD, so byte 226 is 0xDD and byte
  // 227 is 0x07.
  EXPECT_EQ(bytes[226], 2013 & 0xFF);
  EXPECT_EQ(bytes[227], 2013 >> 8);
  double from = 0;
  std::memcpy(&from, bytes + 238, 8);
  EXPECT_EQ(from, 41526.0);
}

}  // namespace
}  // namespace vel
