/*
 * Wires the working-days service to its class table: the class object creates stateless instances
 * and hands Arbeitstage on to the free function from working_days.h.
 */
#include "objects/arbeit/arbeit_object.h"

#include "objects/arbeit/working_days.h"

namespace vel {

TVelArbeitObject::TVelArbeitObject() = default;
TVelArbeitObject::~TVelArbeitObject() = default;

TVelArbeitObjectClass::TVelArbeitObjectClass() = default;
TVelArbeitObjectClass::~TVelArbeitObjectClass() = default;

std::unique_ptr<TVelBaseObject> TVelArbeitObjectClass::Create() const {
  return std::make_unique<TVelArbeitObject>();
}

Integer TVelArbeitObjectClass::Arbeitstage(Integer year, Integer period,
                                           Integer saturdays,
                                           Integer holidays) const {
  // The qualification is needed because an unqualified Arbeitstage here would find this member and
  // call itself forever.
  return vel::Arbeitstage(year, period, saturdays, holidays);
}

std::unique_ptr<TVelBaseObjectClass> MakeArbeitObjectClass() {
  return std::make_unique<TVelArbeitObjectClass>();
}

}  // namespace vel
