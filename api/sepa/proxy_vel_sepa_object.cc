/*
 * Implements every SEPA proxy operation the same way. Each wraps one service call in a lambda and
 * hands it, with the slot's constant, to the base class's CallString, CallInt or CallProc, which
 * find the service class or instance and return its answer. Only GetErrorMessage's lambda takes
 * the class, as const TVelBaseObjectClass&; all others take the instance as TVelBaseObject&.
 * Lambdas capture arguments by reference, which holds because each runs within its operation's
 * call. No operation adds conversion, checks or state of its own.
 */
#include "api/sepa/proxy_vel_sepa_object.h"

namespace vel {

// Being class-level, the text can be produced for any code even when no instance exists.
std::string TProxyVelSepaObject::GetErrorMessage(Integer code) {
  return CallString<kSlotGetErrorMessage>(
      [&](const TVelBaseObjectClass& c) { return c.GetErrorMessage(code); });
}

std::string TProxyVelSepaObject::GetLastError() {
  return CallString<kSlotGetLastError>([](TVelBaseObject& o) { return o.GetLastError(); });
}

// The service's answer is returned as it is.
Integer TProxyVelSepaObject::SetSepaVersion(Integer version) {
  return CallInt<kSlotSetSepaVersion>(
      [&](TVelBaseObject& o) { return o.SetSepaVersion(version); });
}

// A procedure: CallProc yields no value, so the caller cannot tell whether an instance was
// reached.
void TProxyVelSepaObject::SetBankDays(Integer credit, Integer short_days,
                                      Integer long_days) {
  CallProc<kSlotSetBankDays>(
      [&](TVelBaseObject& o) { o.SetBankDays(credit, short_days, long_days); });
}

void TProxyVelSepaObject::SetBankHour(Integer hour) {
  CallProc<kSlotSetBankHour>([&](TVelBaseObject& o) { o.SetBankHour(hour); });
}

// The three due-date getters differ only in slot and method; each returns the service's text
// unchanged.
std::string TProxyVelSepaObject::GetShortDueDate() {
  return CallString<kSlotGetShortDueDate>(
      [](TVelBaseObject& o) { return o.GetShortDueDate(); });
}

std::string TProxyVelSepaObject::GetLongDueDate() {
  return CallString<kSlotGetLongDueDate>(
      [](TVelBaseObject& o) { return o.GetLongDueDate(); });
}

std::string TProxyVelSepaObject::GetActualDueDate() {
  return CallString<kSlotGetActualDueDate>(
      [](TVelBaseObject& o) { return o.GetActualDueDate(); });
}

// OpenCredit, WriteCredit and CloseCredit are separate slot calls. No order between them is
// checked here.
Integer TProxyVelSepaObject::OpenCredit(const std::string& msg_id,
                                        const std::string& pmt_inf_id,
                                        const std::string& initg_pty_name,
                                        const std::string& ctgy_purp,
                                        const std::string& dbtr_name,
                                        const std::string& iban, const std::string& bic) {
  return CallInt<kSlotOpenCredit>([&](TVelBaseObject& o) {
    return o.OpenCredit(msg_id, pmt_inf_id, initg_pty_name, ctgy_purp, dbtr_name, iban,
                        bic);
  });
}

// amount is passed as the Currency value received, with no scaling in the proxy.
Integer TProxyVelSepaObject::WriteCredit(Currency amount, const std::string& name,
                                         const std::string& iban, const std::string& bic,
                                         const std::string& purpose,
                                         const std::string& end_to_end_id,
                                         const std::string& remittance_info) {
  return CallInt<kSlotWriteCredit>([&](TVelBaseObject& o) {
    return o.WriteCredit(amount, name, iban, bic, purpose, end_to_end_id, remittance_info);
  });
}

Integer TProxyVelSepaObject::CloseCredit(const std::string& file_name) {
  return CallInt<kSlotCloseCredit>(
      [&](TVelBaseObject& o) { return o.CloseCredit(file_name); });
}

// All strings share one type, so the argument order must match the service's OpenDebit exactly; a
// swap still compiles.
Integer TProxyVelSepaObject::OpenDebit(Integer mandant, const std::string& msg_id,
                                       const std::string& initg_pty_name,
                                       const std::string& ctgy_purp,
                                       const std::string& cdtr_name, const std::string& iban,
                                       const std::string& bic,
                                       const std::string& creditor_id) {
  return CallInt<kSlotOpenDebit>([&](TVelBaseObject& o) {
    return o.OpenDebit(mandant, msg_id, initg_pty_name, ctgy_purp, cdtr_name, iban, bic,
                       creditor_id);
  });
}

// Eleven arguments, eight of them strings: a reordering here or in the service compiles silently,
// so keep both lists aligned.
Integer TProxyVelSepaObject::WriteDebit(Integer kunde, Integer seq_tp, Currency amount,
                                        const std::string& dbtr_name,
                                        const std::string& iban, const std::string& bic,
                                        const std::string& purpose,
                                        const std::string& end_to_end_id,
                                        const std::string& remittance_info,
                                        const std::string& mandate_id,
                                        const std::string& dt_of_sgntr) {
  return CallInt<kSlotWriteDebit>([&](TVelBaseObject& o) {
    return o.WriteDebit(kunde, seq_tp, amount, dbtr_name, iban, bic, purpose, end_to_end_id,
                        remittance_info, mandate_id, dt_of_sgntr);
  });
}

Integer TProxyVelSepaObject::CloseDebit(const std::string& file_name) {
  return CallInt<kSlotCloseDebit>([&](TVelBaseObject& o) { return o.CloseDebit(file_name); });
}

// The directory is only forwarded; the proxy keeps no copy, and Get and Test ask the service each
// time.
Integer TProxyVelSepaObject::SetDbDirectory(const std::string& directory) {
  return CallInt<kSlotSetDbDirectory>(
      [&](TVelBaseObject& o) { return o.SetDbDirectory(directory); });
}

std::string TProxyVelSepaObject::GetDbDirectory() {
  return CallString<kSlotGetDbDirectory>(
      [](TVelBaseObject& o) { return o.GetDbDirectory(); });
}

Integer TProxyVelSepaObject::TestDbDirectory() {
  return CallInt<kSlotTestDbDirectory>(
      [](TVelBaseObject& o) { return o.TestDbDirectory(); });
}

std::string TProxyVelSepaObject::GetTempList() {
  return CallString<kSlotGetTempList>([](TVelBaseObject& o) { return o.GetTempList(); });
}

// DeleteTemp and MergeTemp forward the mandant number unchanged.
Integer TProxyVelSepaObject::DeleteTemp(Integer mandant) {
  return CallInt<kSlotDeleteTemp>([&](TVelBaseObject& o) { return o.DeleteTemp(mandant); });
}

Integer TProxyVelSepaObject::MergeTemp(Integer mandant) {
  return CallInt<kSlotMergeTemp>([&](TVelBaseObject& o) { return o.MergeTemp(mandant); });
}

// n and file_name pass straight through to the service, as in ImportFromFile.
Integer TProxyVelSepaObject::ExportToFile(Integer n, const std::string& file_name) {
  return CallInt<kSlotExportToFile>(
      [&](TVelBaseObject& o) { return o.ExportToFile(n, file_name); });
}

Integer TProxyVelSepaObject::ImportFromFile(Integer n, const std::string& file_name) {
  return CallInt<kSlotImportFromFile>(
      [&](TVelBaseObject& o) { return o.ImportFromFile(n, file_name); });
}

// A command text with three integers and three strings, all forwarded unchanged to one slot.
Integer TProxyVelSepaObject::SepaCommand(const std::string& command, Integer i1,
                                         Integer i2, Integer i3, const std::string& s1,
                                         const std::string& s2, const std::string& s3) {
  return CallInt<kSlotSepaCommand>([&](TVelBaseObject& o) {
    return o.SepaCommand(command, i1, i2, i3, s1, s2, s3);
  });
}

}  // namespace vel
