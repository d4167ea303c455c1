// The working-days service "VelArbeitObject". Its one operation, Arbeitstage
// (slot 48), is class-level: it needs no instance and keeps no state between
// calls. Instances exist only because every proxy holds one; they have no
// state and freeze to nothing.
#ifndef VEL_OBJECTS_ARBEIT_ARBEIT_OBJECT_H_
#define VEL_OBJECTS_ARBEIT_ARBEIT_OBJECT_H_

#include <memory>

#include "base/vel_base_object.h"

namespace vel {

inline constexpr const char kArbeitObjectName[] = "VelArbeitObject";

// An instance of the working-days service: no state of its own.
class TVelArbeitObject final : public TVelBaseObject {
 public:
  TVelArbeitObject();
  ~TVelArbeitObject() override;
};

// The class object. Any thread may call it at any time; Arbeitstage writes
// only the calling thread's start record.
class TVelArbeitObjectClass final : public TVelBaseObjectClass {
 public:
  TVelArbeitObjectClass();
  ~TVelArbeitObjectClass() override;

  // Slot 0: a new TVelArbeitObject.
  std::unique_ptr<TVelBaseObject> Create() const override;
  // Slot 48: the working days of `period` in `year` (see working_days.h);
  // -1 for an undefined period or an unusable year.
  Integer Arbeitstage(Integer year, Integer period, Integer saturdays,
                      Integer holidays) const override;
};

// Makes the class object for the data package's class table.
std::unique_ptr<TVelBaseObjectClass> MakeArbeitObjectClass();

}  // namespace vel

#endif  // VEL_OBJECTS_ARBEIT_ARBEIT_OBJECT_H_
