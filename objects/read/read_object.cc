/*
 * Implements the statement service. An instance's MT940 import answers kReadNotAvailable without
 * reading its arguments. The class object creates instances and maps each result code to a fixed
 * German text. MakeReadObjectClass supplies the class object for the package's class table.
 */
#include "objects/read/read_object.h"

namespace vel {

TVelReadObject::TVelReadObject() = default;
TVelReadObject::~TVelReadObject() = default;

// The parameters are unnamed, so none of them is read, and no state changes.
Integer TVelReadObject::ReadMt940(Integer, const std::string&,
                                  const std::string&, const std::string&,
                                  const std::string&, const std::string&,
                                  Integer) {
  return kReadNotAvailable;
}

// last_error_ is never assigned in this file, so this returns an empty string rather than any
// base-class text.
std::string TVelReadObject::GetLastError() { return last_error_; }

TVelReadObjectClass::TVelReadObjectClass() = default;
TVelReadObjectClass::~TVelReadObjectClass() = default;

std::unique_ptr<TVelBaseObject> TVelReadObjectClass::Create() const {
  return std::make_unique<TVelReadObject>();
}

std::string TVelReadObjectClass::GetErrorMessage(Integer code) const {
  switch (code) {
    case kReadNotAvailable:
      return "Datenbankfunktionen sind unter Linux noch nicht implementiert!";
    case kReadOk:
      return "Ok";
    case kReadUnknownDatabaseType:
      return "Unbekannter Datenbanktyp";
    case kReadAdoMissing:
      return "ADO scheint nicht installiert zu sein";
    case kReadDatabaseNotOpened:
      // The literal is split because a hex escape runs on while hex digits follow; "\xF6ffnet"
      // would take the "ff" into the escape.
      return "Datenbank kann nicht ge\xF6" "ffnet werden";
    case kReadStatementNotOpened:
      return "Kontoauszugsdatei kann nicht ge\xF6" "ffnet werden";
    case kReadStatementWriteFailed:
      return "Fehler beim Datenbankschreiben des Auszugs";
    case kReadTurnoverWriteFailed:
      return "Fehler beim Datenbankschreiben der Ums\xE4tze";
    default:
      // to_string keeps the sign: code -2 gives "Unbekannter Fehlercode Nr. -2".
      return "Unbekannter Fehlercode Nr. " + std::to_string(code);
  }
}

std::unique_ptr<TVelBaseObjectClass> MakeReadObjectClass() {
  return std::make_unique<TVelReadObjectClass>();
}

}  // namespace vel
