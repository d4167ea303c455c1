// Result codes of the DTAUS service object and their fixed German texts.
#ifndef VEL_OBJECTS_DTAUS_DTAUS_MESSAGES_H_
#define VEL_OBJECTS_DTAUS_DTAUS_MESSAGES_H_

#include <string>

#include "base/vel_types.h"

namespace vel {

inline constexpr Integer kDtausOk = 0;
// CreateFile.
inline constexpr Integer kDtausFileStillOpen = 401;
inline constexpr Integer kDtausBadFileType = 402;
inline constexpr Integer kDtausOwnAccountInvalid = 403;
inline constexpr Integer kDtausCannotCreate = 404;
inline constexpr Integer kDtausARecordFailed = 405;
// The special bank code was given without " CUR-CC" in the own name. Has no
// text of its own; LastError carries the detail.
inline constexpr Integer kDtausNoCurrencyCountry = 406;
// The execution date (today plus the days ahead) lies outside the years 1
// to 9999 that its eight-digit field can hold.
inline constexpr Integer kDtausBadExecutionDate = 407;
// WriteFile.
inline constexpr Integer kDtausNoFileToWrite = 411;
inline constexpr Integer kDtausBadTextKey = 412;
inline constexpr Integer kDtausPayeeAccountInvalid = 413;
inline constexpr Integer kDtausCRecordFailed = 414;
// The amount is negative or has 2,147,483,648 cents or more, which the
// 32-bit cent value of a record cannot carry.
inline constexpr Integer kDtausBadAmount = 415;
// The text key extension lies outside 0 to 999 (its field has three digits).
inline constexpr Integer kDtausBadTextKeyExtension = 416;
// CloseFile.
inline constexpr Integer kDtausNoFileToClose = 421;
inline constexpr Integer kDtausERecordFailed = 422;
// CheckFile.
inline constexpr Integer kDtausCannotOpen = -3;
inline constexpr Integer kDtausUnknownQuery = -431;
// The checked file ends inside a 128-byte block or inside a record, or could
// not be read to its end; the count and sums hold the records before it.
inline constexpr Integer kDtausIncompleteFile = -432;

// The fixed text of a result code; unknown codes get
// "Es ist der unbekannte DTAUS-Fehler Nr. <code> aufgetreten.".
std::string DtausErrorMessage(Integer code);

}  // namespace vel

#endif  // VEL_OBJECTS_DTAUS_DTAUS_MESSAGES_H_
