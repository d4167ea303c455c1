// Symbol visibility for the base package. Everything is hidden by default;
// the classes and functions that the data package and the API libraries use
// are marked with VEL_BASE_API.
#ifndef VEL_BASE_EXPORT_H_
#define VEL_BASE_EXPORT_H_

#define VEL_BASE_API __attribute__((visibility("default")))

#endif  // VEL_BASE_EXPORT_H_
