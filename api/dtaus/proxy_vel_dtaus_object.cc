/*
 * Each method packs its arguments into a lambda and hands it to CallString or CallInt, with the
 * slot number fixed as the template argument. A lambda taking a TVelBaseObjectClass works on the
 * service class alone. A lambda taking a TVelBaseObject needs an instance. The lambdas capture the
 * arguments by reference, which is enough because the base calls them before the method returns.
 * The value the base hands back is returned as it is, so these methods add no checks or
 * conversions of their own.
 */
#include "api/dtaus/proxy_vel_dtaus_object.h"

namespace vel {

// Class-level call: the message text is built from the code without any instance, so it answers
// even when no file was ever created.
std::string TProxyVelDtausObject::GetErrorMessage(Integer code) {
  return CallString<kSlotGetErrorMessage>(
      [&](const TVelBaseObjectClass& c) { return c.GetErrorMessage(code); });
}

// This captures nothing and reads the text held by the current instance.
std::string TProxyVelDtausObject::GetLastError() {
  return CallString<kSlotGetLastError>(
      [](TVelBaseObject& o) { return o.GetLastError(); });
}

Integer TProxyVelDtausObject::CreateFile(const std::string& file_name,
                                         const std::string& blz,
                                         const std::string& kto,
                                         const std::string& name,
                                         const std::string& reference,
                                         Integer file_type,
                                         Integer check_accounts,
                                         Integer days_ahead) {
  // All eight arguments reach the instance's CreateFile unchanged and in the same order; the proxy
  // does not check file_type, check_accounts or days_ahead.
  return CallInt<kSlotCreateFile>([&](TVelBaseObject& o) {
    return o.CreateFile(file_name, blz, kto, name, reference, file_type,
                        check_accounts, days_ahead);
  });
}

Integer TProxyVelDtausObject::WriteFile(const std::string& blz,
                                        const std::string& kto,
                                        const std::string& name,
                                        const std::string& purpose,
                                        const std::string& customer_number,
                                        Integer text_key,
                                        Integer text_key_extension,
                                        Currency amount) {
  // The amount is already a Currency here, so no unit conversion happens in the proxy.
  return CallInt<kSlotWriteFile>([&](TVelBaseObject& o) {
    return o.WriteFile(blz, kto, name, purpose, customer_number, text_key,
                       text_key_extension, amount);
  });
}

Integer TProxyVelDtausObject::CloseFile() {
  // This needs an instance; without one the base supplies the fallback result.
  return CallInt<kSlotCloseFile>([](TVelBaseObject& o) { return o.CloseFile(); });
}

Integer TProxyVelDtausObject::CheckFile(const std::string& file_name) {
  // The same slot serves both real file names and the "*" queries, since file_name is passed
  // through untouched.
  return CallInt<kSlotCheckFile>(
      [&](TVelBaseObject& o) { return o.CheckFile(file_name); });
}

}  // namespace vel
