// The exports of libVelSepa: argument conversion, one proxy call, result
// conversion. The proxy lives from library load to library unload.
#include "VelSepa.h"

#include "api/api_util.h"
#include "api/sepa/proxy_vel_sepa_object.h"

#define VEL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

vel::TProxyVelSepaObject* g_proxy = nullptr;

__attribute__((constructor)) void LibraryStart() {
  g_proxy = vel::NewLibraryProxy<vel::TProxyVelSepaObject>();
}

// Destroying the proxy frees the instance, which drops a file still open.
__attribute__((destructor)) void LibraryEnd() {
  delete g_proxy;
  g_proxy = nullptr;
}

using vel::FromC;
using vel::IntExport;
using vel::ResultBuffer;
using vel::StringExport;
using Proxy = vel::TProxyVelSepaObject;

ResultBuffer g_error_message, g_last_error, g_short_due_date, g_long_due_date,
    g_actual_due_date, g_db_directory, g_temp_list;

}  // namespace

VEL_EXPORT const char* VelSepaGetErrorMessage(int code) {
  return StringExport(g_error_message, g_proxy,
                      [&](Proxy& p) { return p.GetErrorMessage(code); });
}

VEL_EXPORT const char* VelSepaGetLastError(void) {
  return StringExport(g_last_error, g_proxy, [](Proxy& p) { return p.GetLastError(); });
}

VEL_EXPORT int VelSepaSetSepaVersion(int version) {
  return IntExport(g_proxy, [&](Proxy& p) { return p.SetSepaVersion(version); });
}

VEL_EXPORT void VelSepaSetBankDays(int credit, int short_days, int long_days) {
  IntExport(g_proxy, [&](Proxy& p) {
    p.SetBankDays(credit, short_days, long_days);
    return 0;
  });
}

VEL_EXPORT void VelSepaSetBankHour(int hour) {
  IntExport(g_proxy, [&](Proxy& p) {
    p.SetBankHour(hour);
    return 0;
  });
}

VEL_EXPORT const char* VelSepaGetShortDueDate(void) {
  return StringExport(g_short_due_date, g_proxy,
                      [](Proxy& p) { return p.GetShortDueDate(); });
}

VEL_EXPORT const char* VelSepaGetLongDueDate(void) {
  return StringExport(g_long_due_date, g_proxy,
                      [](Proxy& p) { return p.GetLongDueDate(); });
}

VEL_EXPORT const char* VelSepaGetActualDueDate(void) {
  return StringExport(g_actual_due_date, g_proxy,
                      [](Proxy& p) { return p.GetActualDueDate(); });
}

VEL_EXPORT int VelSepaOpenCredit(const char* msg_id, const char* pmt_inf_id,
                                 const char* initg_pty_name, const char* ctgy_purp,
                                 const char* dbtr_name, const char* iban, const char* bic) {
  return IntExport(g_proxy, [&](Proxy& p) {
    return p.OpenCredit(FromC(msg_id), FromC(pmt_inf_id), FromC(initg_pty_name),
                        FromC(ctgy_purp), FromC(dbtr_name), FromC(iban), FromC(bic));
  });
}

VEL_EXPORT int VelSepaWriteCredit(unsigned int amount_cents, const char* name,
                                  const char* iban, const char* bic, const char* purpose,
                                  const char* end_to_end_id, const char* remittance_info) {
  return IntExport(g_proxy, [&](Proxy& p) {
    return p.WriteCredit(vel::CentsToCurrency(amount_cents), FromC(name), FromC(iban),
                         FromC(bic), FromC(purpose), FromC(end_to_end_id),
                         FromC(remittance_info));
  });
}

VEL_EXPORT int VelSepaCloseCredit(const char* file_name) {
  return IntExport(g_proxy, [&](Proxy& p) { return p.CloseCredit(FromC(file_name)); });
}

VEL_EXPORT int VelSepaOpenDebit(int mandant, const char* msg_id, const char* initg_pty_name,
                                const char* ctgy_purp, const char* cdtr_name, const char* iban,
                                const char* bic, const char* creditor_id) {
  return IntExport(g_proxy, [&](Proxy& p) {
    return p.OpenDebit(mandant, FromC(msg_id), FromC(initg_pty_name), FromC(ctgy_purp),
                       FromC(cdtr_name), FromC(iban), FromC(bic), FromC(creditor_id));
  });
}

VEL_EXPORT int VelSepaWriteDebit(int kunde, int seq_tp, unsigned int amount_cents,
                                 const char* dbtr_name, const char* iban, const char* bic,
                                 const char* purpose, const char* end_to_end_id,
                                 const char* remittance_info, const char* mandate_id,
                                 const char* dt_of_sgntr) {
  return IntExport(g_proxy, [&](Proxy& p) {
    return p.WriteDebit(kunde, seq_tp, vel::CentsToCurrency(amount_cents), FromC(dbtr_name),
                        FromC(iban), FromC(bic), FromC(purpose), FromC(end_to_end_id),
                        FromC(remittance_info), FromC(mandate_id), FromC(dt_of_sgntr));
  });
}

VEL_EXPORT int VelSepaCloseDebit(const char* file_name) {
  return IntExport(g_proxy, [&](Proxy& p) { return p.CloseDebit(FromC(file_name)); });
}

VEL_EXPORT int VelSepaSetDbDirectory(const char* directory) {
  return IntExport(g_proxy, [&](Proxy& p) { return p.SetDbDirectory(FromC(directory)); });
}

VEL_EXPORT const char* VelSepaGetDbDirectory(void) {
  return StringExport(g_db_directory, g_proxy, [](Proxy& p) { return p.GetDbDirectory(); });
}

VEL_EXPORT int VelSepaTestDbDirectory(void) {
  return IntExport(g_proxy, [](Proxy& p) { return p.TestDbDirectory(); });
}

VEL_EXPORT const char* VelSepaGetTempList(void) {
  return StringExport(g_temp_list, g_proxy, [](Proxy& p) { return p.GetTempList(); });
}

VEL_EXPORT int VelSepaDeleteTemp(int mandant) {
  return IntExport(g_proxy, [&](Proxy& p) { return p.DeleteTemp(mandant); });
}

VEL_EXPORT int VelSepaMergeTemp(int mandant) {
  return IntExport(g_proxy, [&](Proxy& p) { return p.MergeTemp(mandant); });
}

VEL_EXPORT int VelSepaExportToFile(int n, const char* file_name) {
  return IntExport(g_proxy, [&](Proxy& p) { return p.ExportToFile(n, FromC(file_name)); });
}

VEL_EXPORT int VelSepaImportFromFile(int n, const char* file_name) {
  return IntExport(g_proxy, [&](Proxy& p) { return p.ImportFromFile(n, FromC(file_name)); });
}

VEL_EXPORT int VelSepaSepaCommand(const char* command, int int1, int int2, int int3,
                                  const char* text1, const char* text2, const char* text3) {
  return IntExport(g_proxy, [&](Proxy& p) {
    return p.SepaCommand(FromC(command), int1, int2, int3, FromC(text1), FromC(text2),
                         FromC(text3));
  });
}
