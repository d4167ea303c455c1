/*
 * Implements the account-check proxy. Each method wraps one service call in CallString, CallInt or
 * Call, keyed by its slot constant. Most lambdas take the shared service class; the bank and match
 * enumerations take the service object, which keeps their position between calls. The version
 * record slot feeds three methods: the record itself, its extended text built by
 * FormatVersionExtended, and its method edition. All three therefore succeed or fail together.
 */
#include "api/check/proxy_vel_check_object.h"

#include "base/date_util.h"
#include "base/short_string.h"

namespace vel {

namespace {
using Class = const TVelBaseObjectClass&;
using Object = TVelBaseObject&;
}  // namespace

std::string TProxyVelCheckObject::GetErrorMessage(Integer code) {
  return CallString<kSlotGetErrorMessage>(
      [&](Class c) { return c.GetErrorMessage(code); });
}

std::string TProxyVelCheckObject::GetVersion() {
  return CallString<kSlotGetVersion>([&](Class c) { return c.GetVersion(); });
}

// The first argument, nullopt, is the answer when the slot cannot be called.
std::optional<TVersionRecord> TProxyVelCheckObject::GetVersionRecord() {
  return Call<kSlotGetVersionRecord, std::optional<TVersionRecord>>(
      std::nullopt,
      [&](Class c) { return std::optional<TVersionRecord>(c.GetVersionRecord()); });
}

// Reads the record slot and formats it here, so the service needs no separate slot for the text.
std::string TProxyVelCheckObject::GetVersionExtended() {
  return CallString<kSlotGetVersionRecord>(
      [&](Class c) { return FormatVersionExtended(c.GetVersionRecord()); });
}

// Widens the record's MethodEdition field to Integer. Per the conventions test, a record that does
// not state an edition gives 0.
Integer TProxyVelCheckObject::GetMethodEdition() {
  return CallInt<kSlotGetVersionRecord>(
      [&](Class c) { return Integer{c.GetVersionRecord().MethodEdition}; });
}

Integer TProxyVelCheckObject::GetRule(const std::string& blz) {
  return CallInt<kSlotGetRule>([&](Class c) { return c.GetRule(blz); });
}

Integer TProxyVelCheckObject::TestBlzKto(const std::string& blz,
                                         const std::string& kto) {
  return CallInt<kSlotTestBlzKto>(
      [&](Class c) { return c.TestBlzKto(blz, kto); });
}

Integer TProxyVelCheckObject::TestIban(const std::string& iban) {
  return CallInt<kSlotTestIban>([&](Class c) { return c.TestIban(iban); });
}

Integer TProxyVelCheckObject::TestCC(const std::string& card_number) {
  return CallInt<kSlotTestCC>([&](Class c) { return c.TestCC(card_number); });
}

std::string TProxyVelCheckObject::GetIban(const std::string& blz,
                                          const std::string& kto, bool flag) {
  return CallString<kSlotGetIban>(
      [&](Class c) { return c.GetIban(blz, kto, flag); });
}

std::string TProxyVelCheckObject::GetBic(const std::string& blz) {
  return CallString<kSlotGetBic>([&](Class c) { return c.GetBic(blz); });
}

std::string TProxyVelCheckObject::GetBankName58(const std::string& blz) {
  return CallString<kSlotGetBankName58>(
      [&](Class c) { return c.GetBankName58(blz); });
}

std::string TProxyVelCheckObject::GetBankName20(const std::string& blz) {
  return CallString<kSlotGetBankName20>(
      [&](Class c) { return c.GetBankName20(blz); });
}

std::string TProxyVelCheckObject::GetBankName27(const std::string& blz) {
  return CallString<kSlotGetBankName27>(
      [&](Class c) { return c.GetBankName27(blz); });
}

std::string TProxyVelCheckObject::GetBankPlz(const std::string& blz) {
  return CallString<kSlotGetBankPlz>(
      [&](Class c) { return c.GetBankPlz(blz); });
}

std::string TProxyVelCheckObject::GetBankOrt(const std::string& blz) {
  return CallString<kSlotGetBankOrt>(
      [&](Class c) { return c.GetBankOrt(blz); });
}

// Goes to the object, not the class, so repeated first and next calls advance shared state. In the
// conventions test, two GetFirstBank calls answer "1" and then "2".
std::string TProxyVelCheckObject::GetFirstBank() {
  return CallString<kSlotGetFirstBank>(
      [&](Object o) { return o.GetFirstBank(); });
}

std::string TProxyVelCheckObject::GetNextBank() {
  return CallString<kSlotGetNextBank>([&](Object o) { return o.GetNextBank(); });
}

std::string TProxyVelCheckObject::GetFirstMatch(const std::string& pattern,
                                                bool flag) {
  return CallString<kSlotGetFirstMatch>(
      [&](Object o) { return o.GetFirstMatch(pattern, flag); });
}

std::string TProxyVelCheckObject::GetNextMatch() {
  return CallString<kSlotGetNextMatch>(
      [&](Object o) { return o.GetNextMatch(); });
}

// Starts from the version text, limited to 48 by ReadShortString. It then adds '~' and one field
// for each of seven values, and ends with "~~". The record in the test gives "…Rev
// 3~2013~3~3~09.09.13~08.12.13~True~False~~".
std::string FormatVersionExtended(const TVersionRecord& record) {
  // Any non-zero byte renders as "True", only 0 as "False".
  auto boolean = [](uint8_t flag) { return flag != 0 ? "True" : "False"; };
  std::string text = ReadShortString(record.VersionText, 48);
  // Field by field with +=: GCC 12 at -O3 warns falsely (-Wrestrict)
  // about a literal put in front of a temporary string.
  for (const std::string& field :
       {std::to_string(record.Year), std::to_string(record.Quarter),
        std::to_string(record.Revision), FormatDdMmYy(record.ValidFrom),
        FormatDdMmYy(record.ValidUntil), std::string(boolean(record.Flag1)),
        std::string(boolean(record.Flag2))}) {
    text += '~';
    text += field;
  }
  text += "~~";
  return text;
}

}  // namespace vel
