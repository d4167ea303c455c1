// Basic value types shared by the base package, the data package and the
// API libraries.
#ifndef VEL_BASE_VEL_TYPES_H_
#define VEL_BASE_VEL_TYPES_H_

#include <cstdint>

namespace vel {

// 32-bit signed integer of the slot table.
using Integer = int32_t;

// Money amount: 64-bit signed integer scaled by 10000 (four decimal places).
using Currency = int64_t;
inline constexpr Currency kCurrencyScale = 10000;

// Day count since 30 December 1899; the fraction is the time of day.
using TDate = double;

}  // namespace vel

#endif  // VEL_BASE_VEL_TYPES_H_
