// The statement service "VelReadObject". Importing MT940 account statements
// into a database is not available on this platform: ReadMt940 (slot 22)
// answers kReadNotAvailable and touches nothing. The class still answers the
// texts of every published result code of the import.
#ifndef VEL_OBJECTS_READ_READ_OBJECT_H_
#define VEL_OBJECTS_READ_READ_OBJECT_H_

#include <memory>
#include <string>

#include "base/vel_base_object.h"

namespace vel {

inline constexpr const char kReadObjectName[] = "VelReadObject";

// Result codes of ReadMt940.
inline constexpr Integer kReadNotAvailable = -1;
inline constexpr Integer kReadOk = 0;
inline constexpr Integer kReadUnknownDatabaseType = 1;
inline constexpr Integer kReadAdoMissing = 2;
inline constexpr Integer kReadDatabaseNotOpened = 3;
inline constexpr Integer kReadStatementNotOpened = 4;
inline constexpr Integer kReadStatementWriteFailed = 5;
inline constexpr Integer kReadTurnoverWriteFailed = 6;

// An instance of the statement service. Used by one thread at a time.
class TVelReadObject final : public TVelBaseObject {
 public:
  TVelReadObject();
  ~TVelReadObject() override;

  // Slot 22: always kReadNotAvailable. The arguments are not evaluated; no
  // file is opened and no connection is made.
  Integer ReadMt940(Integer mode, const std::string& text1,
                    const std::string& text2, const std::string& text3,
                    const std::string& text4, const std::string& text5,
                    Integer flags) override;
  // Slot 4: the detail text of the last import; nothing sets it here, so it
  // is empty.
  std::string GetLastError() override;

 private:
  std::string last_error_;
};

// The class object: creates instances and answers the error texts.
class TVelReadObjectClass final : public TVelBaseObjectClass {
 public:
  TVelReadObjectClass();
  ~TVelReadObjectClass() override;

  // Slot 0: a new TVelReadObject (the base Thaw makes one too).
  std::unique_ptr<TVelBaseObject> Create() const override;
  // Slot 3: the fixed German text of a result code of ReadMt940;
  // "Unbekannter Fehlercode Nr. <code>" for any other code.
  std::string GetErrorMessage(Integer code) const override;
};

// Makes the class object for the data package's class table.
std::unique_ptr<TVelBaseObjectClass> MakeReadObjectClass();

}  // namespace vel

#endif  // VEL_OBJECTS_READ_READ_OBJECT_H_
