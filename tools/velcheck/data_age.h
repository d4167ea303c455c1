// How old the bank data are: the end of the loaded package's validity
// period against today's date from the tool's one clock.
#ifndef VEL_TOOLS_VELCHECK_DATA_AGE_H_
#define VEL_TOOLS_VELCHECK_DATA_AGE_H_

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace vel {

// Today's local date: the only clock the tool reads.
std::chrono::sys_days Today();

// Days from the last valid day `valid_until` ("yyyy-mm-dd") to `today`:
// 0 on that day, negative before it, positive once the period has ended.
// Nullopt when `valid_until` is not such a date.
std::optional<int> DaysAfterValidity(std::string_view valid_until,
                                     std::chrono::sys_days today);

// "the validity period of the bank data ended on 2013-12-08, 3 days ago";
// empty while `days_after` is 0 or less.
std::string ExpiryText(const std::string& valid_until, int days_after);

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_DATA_AGE_H_
