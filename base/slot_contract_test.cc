// The slot table and the order of the virtual functions of TVelBaseObject
// and TVelBaseObjectClass state one contract twice: a proxy calls a slot
// through the virtual table of a data package built from the same header,
// so nothing else notices when the two drift apart. This test reads the
// virtual-table position of every slot from a pointer to the member
// function (on the Itanium C++ ABI of GCC and Clang such a pointer encodes
// the position) and fails when the positions and the slot numbers disagree.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/vel_base_object.h"

namespace vel {
namespace {

// Position of a virtual member function in its class's virtual table, or -1
// when the member is not virtual.
template <typename MemberFunction>
std::ptrdiff_t VirtualTableIndex(MemberFunction member) {
  struct Representation {
    std::uintptr_t pointer;
    std::ptrdiff_t adjustment;
  };
  static_assert(sizeof(MemberFunction) == sizeof(Representation));
  Representation bits;
  std::memcpy(&bits, &member, sizeof bits);
#if defined(__arm__) || defined(__aarch64__)
  // The ARM variant marks a virtual member in the adjustment.
  if ((bits.adjustment & 1) == 0) return -1;
  return static_cast<std::ptrdiff_t>(bits.pointer / sizeof(void*));
#else
  // Elsewhere the pointer is 1 + the byte offset into the table.
  if ((bits.pointer & 1) == 0) return -1;
  return static_cast<std::ptrdiff_t>((bits.pointer - 1) / sizeof(void*));
#endif
}

struct DeclaredSlot {
  Slot number;
  const char* name;
  SlotLevel level;
  std::ptrdiff_t table_index;
};

#define VEL_INSTANCE_SLOT(Name)                           \
  DeclaredSlot {                                          \
    kSlot##Name, #Name, SlotLevel::kInstance,             \
        VirtualTableIndex(&TVelBaseObject::Name)          \
  }
#define VEL_CLASS_SLOT(Name)                              \
  DeclaredSlot {                                          \
    kSlot##Name, #Name, SlotLevel::kClass,                \
        VirtualTableIndex(&TVelBaseObjectClass::Name)     \
  }

// Every slot, named once by its operation: the class that declares it, its
// slot number and its virtual-table position.
std::vector<DeclaredSlot> DeclaredSlots() {
  return {
      VEL_CLASS_SLOT(Create),           VEL_INSTANCE_SLOT(Freeze),
      VEL_CLASS_SLOT(Thaw),             VEL_CLASS_SLOT(GetErrorMessage),
      VEL_INSTANCE_SLOT(GetLastError),  VEL_CLASS_SLOT(GetRule),
      VEL_CLASS_SLOT(GetVersion),       VEL_CLASS_SLOT(GetVersionRecord),
      VEL_CLASS_SLOT(TestBlzKto),       VEL_CLASS_SLOT(TestCC),
      VEL_CLASS_SLOT(TestIban),         VEL_CLASS_SLOT(GetIban),
      VEL_CLASS_SLOT(GetBic),           VEL_CLASS_SLOT(GetBankName58),
      VEL_CLASS_SLOT(GetBankName20),    VEL_CLASS_SLOT(GetBankName27),
      VEL_CLASS_SLOT(GetBankPlz),       VEL_CLASS_SLOT(GetBankOrt),
      VEL_INSTANCE_SLOT(GetFirstBank),  VEL_INSTANCE_SLOT(GetNextBank),
      VEL_INSTANCE_SLOT(GetFirstMatch), VEL_INSTANCE_SLOT(GetNextMatch),
      VEL_INSTANCE_SLOT(ReadMt940),     VEL_INSTANCE_SLOT(CreateFile),
      VEL_INSTANCE_SLOT(WriteFile),     VEL_INSTANCE_SLOT(CloseFile),
      VEL_INSTANCE_SLOT(CheckFile),     VEL_INSTANCE_SLOT(SetSepaVersion),
      VEL_INSTANCE_SLOT(SetBankDays),   VEL_INSTANCE_SLOT(SetBankHour),
      VEL_INSTANCE_SLOT(GetShortDueDate),
      VEL_INSTANCE_SLOT(GetLongDueDate),
      VEL_INSTANCE_SLOT(GetActualDueDate),
      VEL_INSTANCE_SLOT(OpenCredit),    VEL_INSTANCE_SLOT(WriteCredit),
      VEL_INSTANCE_SLOT(CloseCredit),   VEL_INSTANCE_SLOT(OpenDebit),
      VEL_INSTANCE_SLOT(WriteDebit),    VEL_INSTANCE_SLOT(CloseDebit),
      VEL_INSTANCE_SLOT(SetDbDirectory),
      VEL_INSTANCE_SLOT(GetDbDirectory),
      VEL_INSTANCE_SLOT(TestDbDirectory),
      VEL_INSTANCE_SLOT(GetTempList),   VEL_INSTANCE_SLOT(DeleteTemp),
      VEL_INSTANCE_SLOT(MergeTemp),     VEL_INSTANCE_SLOT(ExportToFile),
      VEL_INSTANCE_SLOT(ImportFromFile),
      VEL_INSTANCE_SLOT(SepaCommand),   VEL_CLASS_SLOT(Arbeitstage),
      VEL_INSTANCE_SLOT(SetProxy),      VEL_INSTANCE_SLOT(SetTimeout),
      VEL_INSTANCE_SLOT(TestBic),
  };
}

#undef VEL_INSTANCE_SLOT
#undef VEL_CLASS_SLOT

TEST(SlotContractTest, EverySlotIsDeclaredOnceWithTheTablesNameAndLevel) {
  const std::vector<DeclaredSlot> slots = DeclaredSlots();
  ASSERT_EQ(slots.size(), static_cast<size_t>(kSlotCount));
  std::map<int, const char*> seen;
  for (const DeclaredSlot& slot : slots) {
    ASSERT_GE(slot.number, 0);
    ASSERT_LT(slot.number, kSlotCount);
    EXPECT_TRUE(seen.emplace(slot.number, slot.name).second)
        << slot.name << " has the number of " << seen[slot.number];
    const SlotInfo& row = kSlotTable[slot.number];
    EXPECT_STREQ(row.name, slot.name) << "slot " << slot.number;
    EXPECT_EQ(row.level, slot.level)
        << slot.name << " is declared in the class of the other level";
    EXPECT_GE(slot.table_index, 0) << slot.name << " is not virtual";
  }
}

// Within each of the two classes the slots follow the destructor (two
// entries of the virtual table on this ABI) in slot order, one after the
// other, with no other virtual function between them.
TEST(SlotContractTest, VirtualOrderFollowsTheSlotNumbers) {
  constexpr std::ptrdiff_t kFirstAfterDestructor = 2;
  for (const SlotLevel level : {SlotLevel::kInstance, SlotLevel::kClass}) {
    std::map<int, DeclaredSlot> by_number;
    for (const DeclaredSlot& slot : DeclaredSlots()) {
      if (slot.level == level) by_number.emplace(slot.number, slot);
    }
    ASSERT_FALSE(by_number.empty());
    std::ptrdiff_t expected = kFirstAfterDestructor;
    for (const auto& [number, slot] : by_number) {
      EXPECT_EQ(slot.table_index, expected)
          << "slot " << number << " " << slot.name
          << " stands at another place of the virtual table than its "
             "number says";
      expected = slot.table_index + 1;
    }
  }
}

}  // namespace
}  // namespace vel
