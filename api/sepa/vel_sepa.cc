// The exports of libVelSepa: the shell's bodies around one proxy call each.
// Unloading the library frees the instance, which drops a file still open.
#include "VelSepa.h"

#include "api/library_shell.h"
#include "api/sepa/proxy_vel_sepa_object.h"

namespace {
using vel::FromC;
using Proxy = vel::TProxyVelSepaObject;
using Shell = vel::Library<Proxy>;
}  // namespace

// Each export hands one lambda to the shell, and the call chosen (String, Int or Proc) fixes the C
// result type. The C test expects "-999" or VEL_SEPA_NO_OBJECT from every one of them when no
// package provides the service.
VEL_EXPORT const char* VelSepaGetErrorMessage(int code) {
  // The lambda captures code by reference, so it has to run before this export returns.
  return Shell::String([&](Proxy& p) { return p.GetErrorMessage(code); });
}

// The tests read this text right after a refused call, such as the empty-field or wrong-IBAN
// message, and also after BICSCL, where it holds the bank name.
VEL_EXPORT const char* VelSepaGetLastError(void) {
  return Shell::String([](Proxy& p) { return p.GetLastError(); });
}

// Answers the version in effect after the call: -27 gives 27, 28 leaves the old value, 0 only
// reads it, and an open file keeps it fixed.
VEL_EXPORT int VelSepaSetSepaVersion(int version) {
  return Shell::Int([&](Proxy& p) { return p.SetSepaVersion(version); });
}

// Returns nothing, so the tests check it through the due dates: with (0, 2, 5) on Wednesday
// 2013-09-11 they expect short 2013-09-13 and long 2013-09-18.
VEL_EXPORT void VelSepaSetBankDays(int credit, int short_days,
                                   int long_days) {
  Shell::Proc(
      [&](Proxy& p) { p.SetBankDays(credit, short_days, long_days); });
}

// With hour 12, the C test gets the same day at 11:59 and the next bank day from 12:00 on.
VEL_EXPORT void VelSepaSetBankHour(int hour) {
  Shell::Proc([&](Proxy& p) { p.SetBankHour(hour); });
}

VEL_EXPORT const char* VelSepaGetShortDueDate(void) {
  return Shell::String([](Proxy& p) { return p.GetShortDueDate(); });
}

VEL_EXPORT const char* VelSepaGetLongDueDate(void) {
  return Shell::String([](Proxy& p) { return p.GetLongDueDate(); });
}

// The tests expect this date to follow the clock at each call, not the time when the setters ran.
VEL_EXPORT const char* VelSepaGetActualDueDate(void) {
  return Shell::String([](Proxy& p) { return p.GetActualDueDate(); });
}

VEL_EXPORT int VelSepaOpenCredit(const char* msg_id, const char* pmt_inf_id,
                                 const char* initg_pty_name,
                                 const char* ctgy_purp, const char* dbtr_name,
                                 const char* iban, const char* bic) {
  return Shell::Int([&](Proxy& p) {
    // A NULL argument reaches the proxy through FromC; for a NULL msg_id the C test expects
    // VEL_SEPA_INVALID_PARAMETER and the empty-field text.
    return p.OpenCredit(FromC(msg_id), FromC(pmt_inf_id),
                        FromC(initg_pty_name), FromC(ctgy_purp),
                        FromC(dbtr_name), FromC(iban), FromC(bic));
  });
}

VEL_EXPORT int VelSepaWriteCredit(unsigned int amount_cents, const char* name,
                                  const char* iban, const char* bic,
                                  const char* purpose,
                                  const char* end_to_end_id,
                                  const char* remittance_info) {
  return Shell::Int([&](Proxy& p) {
    // Cents become a currency value before the proxy sees them: 1 gives 0.01, and the largest
    // unsigned value, 4294967295, gives 42949672.95 in the file.
    return p.WriteCredit(vel::CentsToCurrency(amount_cents), FromC(name),
                         FromC(iban), FromC(bic), FromC(purpose),
                         FromC(end_to_end_id), FromC(remittance_info));
  });
}

VEL_EXPORT int VelSepaCloseCredit(const char* file_name) {
  // A failed save, for example into a missing directory, leaves no file under the name, and a
  // second close answers VEL_SEPA_WRITE_ERROR.
  return Shell::Int([&](Proxy& p) { return p.CloseCredit(FromC(file_name)); });
}

VEL_EXPORT int VelSepaOpenDebit(int mandant, const char* msg_id,
                                const char* initg_pty_name,
                                const char* ctgy_purp, const char* cdtr_name,
                                const char* iban, const char* bic,
                                const char* creditor_id) {
  return Shell::Int([&](Proxy& p) {
    return p.OpenDebit(mandant, FromC(msg_id), FromC(initg_pty_name),
                       FromC(ctgy_purp), FromC(cdtr_name), FromC(iban),
                       FromC(bic), FromC(creditor_id));
  });
}

VEL_EXPORT int VelSepaWriteDebit(int kunde, int seq_tp,
                                 unsigned int amount_cents,
                                 const char* dbtr_name, const char* iban,
                                 const char* bic, const char* purpose,
                                 const char* end_to_end_id,
                                 const char* remittance_info,
                                 const char* mandate_id,
                                 const char* dt_of_sgntr) {
  return Shell::Int([&](Proxy& p) {
    // seq_tp takes the VEL_SEPA_SEQ_ values, and the tests reject 4 and -3; dt_of_sgntr must be in
    // YYYY-MM-DD form, and a zero amount is refused.
    return p.WriteDebit(kunde, seq_tp, vel::CentsToCurrency(amount_cents),
                        FromC(dbtr_name), FromC(iban), FromC(bic),
                        FromC(purpose), FromC(end_to_end_id),
                        FromC(remittance_info), FromC(mandate_id),
                        FromC(dt_of_sgntr));
  });
}

VEL_EXPORT int VelSepaCloseDebit(const char* file_name) {
  return Shell::Int([&](Proxy& p) { return p.CloseDebit(FromC(file_name)); });
}

VEL_EXPORT int VelSepaSetDbDirectory(const char* directory) {
  return Shell::Int(
      [&](Proxy& p) { return p.SetDbDirectory(FromC(directory)); });
}

VEL_EXPORT const char* VelSepaGetDbDirectory(void) {
  return Shell::String([](Proxy& p) { return p.GetDbDirectory(); });
}

VEL_EXPORT int VelSepaTestDbDirectory(void) {
  return Shell::Int([](Proxy& p) { return p.TestDbDirectory(); });
}

VEL_EXPORT const char* VelSepaGetTempList(void) {
  return Shell::String([](Proxy& p) { return p.GetTempList(); });
}

VEL_EXPORT int VelSepaDeleteTemp(int mandant) {
  return Shell::Int([&](Proxy& p) { return p.DeleteTemp(mandant); });
}

// Answers VEL_SEPA_WRONG_STATE while a direct-debit file is open.
VEL_EXPORT int VelSepaMergeTemp(int mandant) {
  return Shell::Int([&](Proxy& p) { return p.MergeTemp(mandant); });
}

VEL_EXPORT int VelSepaExportToFile(int n, const char* file_name) {
  return Shell::Int(
      [&](Proxy& p) { return p.ExportToFile(n, FromC(file_name)); });
}

// A negative n, as in the C test's -4, imports into that client's temporary database.
VEL_EXPORT int VelSepaImportFromFile(int n, const char* file_name) {
  return Shell::Int(
      [&](Proxy& p) { return p.ImportFromFile(n, FromC(file_name)); });
}

VEL_EXPORT int VelSepaSepaCommand(const char* command, int int1, int int2,
                                  int int3, const char* text1,
                                  const char* text2, const char* text3) {
  return Shell::Int([&](Proxy& p) {
    // The command name is matched without regard to case or surrounding spaces, as " bicscl "
    // shows; an unknown name answers VEL_SEPA_INVALID_FUNCTION.
    return p.SepaCommand(FromC(command), int1, int2, int3, FromC(text1),
                         FromC(text2), FromC(text3));
  });
}
