// Reading the BIC directory service's answer page: how many directory
// records the service found for the BIC.
//
// Pure function of the page text; safe to call from any thread.
#ifndef VEL_OBJECTS_SWIFT_BIC_ANSWER_H_
#define VEL_OBJECTS_SWIFT_BIC_ANSWER_H_

#include <string_view>

#include "base/vel_types.h"

namespace vel {

// Results of TestBic (slot 51). A positive result is the number of records.
inline constexpr Integer kBicCountUnreadable = 0;
inline constexpr Integer kBicNotFound = -1;
inline constexpr Integer kBicRequestFailed = -200;
inline constexpr Integer kBicAnswerUnreadable = -300;

// The markers the page must contain.
inline constexpr const char kBicResultsMarker[] = "Query results";
inline constexpr const char kBicRecordsMarker[] = " Record(s)";

// The result of an answer page:
// - kBicAnswerUnreadable when the page lacks "Query results" or
//   " Record(s)" (anywhere, in any order);
// - otherwise the count written directly before the first " Record(s)":
//   blanks and complete HTML tags just before the marker are passed over
//   (so "<b>3</b> Record(s)" reads 3), and the count is the text between
//   the last ">" before it (or the page start) and that point, without
//   surrounding blanks;
// - a count of decimal digits only, with a value from 1 to 2147483647, is
//   the result; the count 0 gives kBicNotFound; anything else (empty, a
//   word, a sign, a number too large for an Integer) gives
//   kBicCountUnreadable. A negative result therefore always means a failure
//   of the test, never a count.
Integer ParseBicAnswer(std::string_view page);

}  // namespace vel

#endif  // VEL_OBJECTS_SWIFT_BIC_ANSWER_H_
