/*
 * Supplies base implementations for TVelBaseObject and TVelBaseObjectClass in which nearly every
 * virtual method throws TAbstractCallError for its own slot. A derived class must therefore
 * override each method it offers. A call that reaches a base stub fails with a std::logic_error
 * naming the slot number and its kSlotTable entry. Only a few methods have working defaults:
 * Freeze writes nothing, GetLastError returns kNoFurtherInformation, Create makes a plain base
 * object, Thaw ignores its stream and calls Create, and GetErrorMessage formats a generic
 * unknown-error text. Because Thaw goes through the virtual Create, a class that overrides only
 * Create also gets its own type from Thaw.
 */
#include "base/vel_base_object.h"

#include <string>

namespace vel {

namespace {

// Looks up the slot's name in kSlotTable by index, so slot must be a valid index there. For slot s
// with name n the text reads "abstract call of slot s (n)".
std::string AbstractCallText(Slot slot) {
  return std::string("abstract call of slot ") + std::to_string(slot) + " (" +
         kSlotTable[slot].name + ")";
}

// Declared noreturn because it always throws. That lets the value-returning stubs below end
// without a return statement.
[[noreturn]] void Abstract(Slot slot) { throw TAbstractCallError(slot); }

}  // namespace

// The message is built by a helper before the std::logic_error base is constructed, and the slot
// is also stored next to the text.
TAbstractCallError::TAbstractCallError(Slot slot)
    : std::logic_error(AbstractCallText(slot)), slot_(slot) {}

TAbstractCallError::~TAbstractCallError() = default;

// The code is printed in decimal with its sign, so -3 gives "Es ist der unbekannte Fehler Nr. -3
// aufgetreten."
std::string UnknownErrorText(Integer code) {
  return "Es ist der unbekannte Fehler Nr. " + std::to_string(code) +
         " aufgetreten.";
}

// ---------------------------------------------------------------------------
// TVelBaseObject

TVelBaseObject::TVelBaseObject() = default;
TVelBaseObject::~TVelBaseObject() = default;

// The default writes nothing to the stream, which matches the base Thaw reading nothing back.
void TVelBaseObject::Freeze(TStream&) {}

std::string TVelBaseObject::GetLastError() { return kNoFurtherInformation; }

// Every stub passes its own slot constant, so the thrown error identifies exactly which method
// lacked an override.
std::string TVelBaseObject::GetFirstBank() { Abstract(kSlotGetFirstBank); }
std::string TVelBaseObject::GetNextBank() { Abstract(kSlotGetNextBank); }
std::string TVelBaseObject::GetFirstMatch(const std::string&, bool) {
  Abstract(kSlotGetFirstMatch);
}
std::string TVelBaseObject::GetNextMatch() { Abstract(kSlotGetNextMatch); }

Integer TVelBaseObject::ReadMt940(Integer, const std::string&,
                                  const std::string&, const std::string&,
                                  const std::string&, const std::string&,
                                  Integer) {
  Abstract(kSlotReadMt940);
}

Integer TVelBaseObject::CreateFile(const std::string&, const std::string&,
                                   const std::string&, const std::string&,
                                   const std::string&, Integer, Integer,
                                   Integer) {
  Abstract(kSlotCreateFile);
}
Integer TVelBaseObject::WriteFile(const std::string&, const std::string&,
                                  const std::string&, const std::string&,
                                  const std::string&, Integer, Integer,
                                  Currency) {
  Abstract(kSlotWriteFile);
}
Integer TVelBaseObject::CloseFile() { Abstract(kSlotCloseFile); }
Integer TVelBaseObject::CheckFile(const std::string&) {
  Abstract(kSlotCheckFile);
}

Integer TVelBaseObject::SetSepaVersion(Integer) {
  Abstract(kSlotSetSepaVersion);
}
void TVelBaseObject::SetBankDays(Integer, Integer, Integer) {
  Abstract(kSlotSetBankDays);
}
void TVelBaseObject::SetBankHour(Integer) { Abstract(kSlotSetBankHour); }
std::string TVelBaseObject::GetShortDueDate() {
  Abstract(kSlotGetShortDueDate);
}
std::string TVelBaseObject::GetLongDueDate() { Abstract(kSlotGetLongDueDate); }
std::string TVelBaseObject::GetActualDueDate() {
  Abstract(kSlotGetActualDueDate);
}
Integer TVelBaseObject::OpenCredit(const std::string&, const std::string&,
                                   const std::string&, const std::string&,
                                   const std::string&, const std::string&,
                                   const std::string&) {
  Abstract(kSlotOpenCredit);
}
Integer TVelBaseObject::WriteCredit(Currency, const std::string&,
                                    const std::string&, const std::string&,
                                    const std::string&, const std::string&,
                                    const std::string&) {
  Abstract(kSlotWriteCredit);
}
Integer TVelBaseObject::CloseCredit(const std::string&) {
  Abstract(kSlotCloseCredit);
}
Integer TVelBaseObject::OpenDebit(Integer, const std::string&,
                                  const std::string&, const std::string&,
                                  const std::string&, const std::string&,
                                  const std::string&, const std::string&) {
  Abstract(kSlotOpenDebit);
}
Integer TVelBaseObject::WriteDebit(Integer, Integer, Currency,
                                   const std::string&, const std::string&,
                                   const std::string&, const std::string&,
                                   const std::string&, const std::string&,
                                   const std::string&, const std::string&) {
  Abstract(kSlotWriteDebit);
}
Integer TVelBaseObject::CloseDebit(const std::string&) {
  Abstract(kSlotCloseDebit);
}
Integer TVelBaseObject::SetDbDirectory(const std::string&) {
  Abstract(kSlotSetDbDirectory);
}
std::string TVelBaseObject::GetDbDirectory() { Abstract(kSlotGetDbDirectory); }
Integer TVelBaseObject::TestDbDirectory() { Abstract(kSlotTestDbDirectory); }
std::string TVelBaseObject::GetTempList() { Abstract(kSlotGetTempList); }
Integer TVelBaseObject::DeleteTemp(Integer) { Abstract(kSlotDeleteTemp); }
Integer TVelBaseObject::MergeTemp(Integer) { Abstract(kSlotMergeTemp); }
Integer TVelBaseObject::ExportToFile(Integer, const std::string&) {
  Abstract(kSlotExportToFile);
}
Integer TVelBaseObject::ImportFromFile(Integer, const std::string&) {
  Abstract(kSlotImportFromFile);
}
Integer TVelBaseObject::SepaCommand(const std::string&, Integer, Integer,
                                    Integer, const std::string&,
                                    const std::string&, const std::string&) {
  Abstract(kSlotSepaCommand);
}

void TVelBaseObject::SetProxy(const std::string&, Integer) {
  Abstract(kSlotSetProxy);
}
void TVelBaseObject::SetTimeout(Integer) { Abstract(kSlotSetTimeout); }
Integer TVelBaseObject::TestBic(const std::string&) { Abstract(kSlotTestBic); }

// ---------------------------------------------------------------------------
// TVelBaseObjectClass

TVelBaseObjectClass::TVelBaseObjectClass() = default;
TVelBaseObjectClass::~TVelBaseObjectClass() = default;

// The returned object has only the base behaviour: all its methods except Freeze and GetLastError
// throw TAbstractCallError.
std::unique_ptr<TVelBaseObject> TVelBaseObjectClass::Create() const {
  return std::make_unique<TVelBaseObject>();
}

// The stream is left unread. The virtual Create call means a derived factory's object type is
// returned.
std::unique_ptr<TVelBaseObject> TVelBaseObjectClass::Thaw(TStream&) const {
  return Create();
}

// Every code is treated as unknown at this level, whatever its value.
std::string TVelBaseObjectClass::GetErrorMessage(Integer code) const {
  return UnknownErrorText(code);
}

// The class-level stubs are const but throw in the same way as the object-level ones.
Integer TVelBaseObjectClass::GetRule(const std::string&) const {
  Abstract(kSlotGetRule);
}
std::string TVelBaseObjectClass::GetVersion() const {
  Abstract(kSlotGetVersion);
}
TVersionRecord TVelBaseObjectClass::GetVersionRecord() const {
  Abstract(kSlotGetVersionRecord);
}
Integer TVelBaseObjectClass::TestBlzKto(const std::string&,
                                        const std::string&) const {
  Abstract(kSlotTestBlzKto);
}
Integer TVelBaseObjectClass::TestCC(const std::string&) const {
  Abstract(kSlotTestCC);
}
Integer TVelBaseObjectClass::TestIban(const std::string&) const {
  Abstract(kSlotTestIban);
}
std::string TVelBaseObjectClass::GetIban(const std::string&,
                                         const std::string&, bool) const {
  Abstract(kSlotGetIban);
}
std::string TVelBaseObjectClass::GetBic(const std::string&) const {
  Abstract(kSlotGetBic);
}
std::string TVelBaseObjectClass::GetBankName58(const std::string&) const {
  Abstract(kSlotGetBankName58);
}
std::string TVelBaseObjectClass::GetBankName20(const std::string&) const {
  Abstract(kSlotGetBankName20);
}
std::string TVelBaseObjectClass::GetBankName27(const std::string&) const {
  Abstract(kSlotGetBankName27);
}
std::string TVelBaseObjectClass::GetBankPlz(const std::string&) const {
  Abstract(kSlotGetBankPlz);
}
std::string TVelBaseObjectClass::GetBankOrt(const std::string&) const {
  Abstract(kSlotGetBankOrt);
}
// Like the other stubs, it throws until a derived class overrides it.
Integer TVelBaseObjectClass::Arbeitstage(Integer, Integer, Integer,
                                         Integer) const {
  Abstract(kSlotArbeitstage);
}

}  // namespace vel
