// The account-check service ("VelCheckObject"): account checks against the
// bank directory with the check-digit engine, bank getters, the bank
// iteration and the name search, the version texts, the IBAN and card
// tests, and the IBAN derivation.
//
// The class object answers every class-level slot from the bank directory
// of the loaded package (opened at package initialisation); it is
// immutable and may be called from any thread. An instance holds the two
// iterations; its operations are serialised by the package manager's lock.
#ifndef VEL_OBJECTS_CHECK_VEL_CHECK_OBJECT_H_
#define VEL_OBJECTS_CHECK_VEL_CHECK_OBJECT_H_

#include <memory>
#include <string>
#include <vector>

#include "base/vel_base_object.h"
#include "objects/check/check_digits.h"
#include "objects/data/release_info.h"

namespace vel {

class TVelCheckObject : public TVelBaseObject {
 public:
  TVelCheckObject() = default;

  // Writes "CurrentBankNumber", "CurrentMatchNumber" and "MatchListOut"
  // (the match list joined by line feeds).
  void Freeze(TStream& stream) override;

  // Bank iteration over the records not marked deleted; "" after the last.
  std::string GetFirstBank() override;
  std::string GetNextBank() override;
  // Name search: every word of `pattern` (upper-cased, split at blanks)
  // must occur in the short name, as a whole word or, with `partial`, as
  // any substring; a trailing "+" on the pattern searches the full names
  // too. Returns the first hit; GetNextMatch the next ones, then "".
  std::string GetFirstMatch(const std::string& pattern, bool partial) override;
  std::string GetNextMatch() override;

  Integer current_bank_number() const { return current_bank_number_; }
  Integer current_match_number() const { return current_match_number_; }
  const std::vector<std::string>& match_list() const { return match_list_; }

 private:
  friend class TVelCheckObjectClass;

  Integer current_bank_number_ = 0;
  Integer current_match_number_ = -1;
  std::vector<std::string> match_list_;
};

// Network failures of the online services, which share the message table of
// this service; no account check returns them.
inline constexpr Integer kCheckBadAnswer = -300;     // answer not readable
inline constexpr Integer kCheckNoConnection = -200;  // no connection

class TVelCheckObjectClass : public TVelBaseObjectClass {
 public:
  // `release` describes the bank data of the package; it must outlive the
  // class object. Accounts are checked with the methods of its edition.
  explicit TVelCheckObjectClass(const ReleaseInfo& release);

  std::unique_ptr<TVelBaseObject> Create() const override;
  // Restores the iteration state written by Freeze. A missing or
  // unparsable number reads as 0, a missing match list as empty.
  std::unique_ptr<TVelBaseObject> Thaw(TStream& stream) const override;
  // German text of a result code; codes of 100 and more carry the notice of
  // a bank code announced for deletion.
  std::string GetErrorMessage(Integer code) const override;

  // Check-digit method of the bank, or -1 when the code is unknown.
  Integer GetRule(const std::string& blz) const override;
  std::string GetVersion() const override;
  TVersionRecord GetVersionRecord() const override;
  // 0 valid; 1 to 21 the engine's codes (methods of the release's edition);
  // -1 unknown bank code; with a "+"
  // after the bank code, -2/-3 for deleted banks and +100/+200 for banks
  // announced for deletion.
  Integer TestBlzKto(const std::string& blz,
                     const std::string& kto) const override;
  Integer TestCC(const std::string& card_number) const override;
  Integer TestIban(const std::string& iban) const override;
  std::string GetIban(const std::string& blz, const std::string& kto,
                      bool formatted) const override;
  // BIC of a bank code; "<code>+" gives the PAN, "<PAN>-" the bank codes of
  // that PAN joined by "+".
  std::string GetBic(const std::string& blz) const override;
  std::string GetBankName58(const std::string& blz) const override;
  // With "<code>+": "|<ChangeMark>|<DeleteFlag %3.3d>|<Successor %8.8d>|$|".
  std::string GetBankName20(const std::string& blz) const override;
  std::string GetBankName27(const std::string& blz) const override;
  // Postcode with five digits.
  std::string GetBankPlz(const std::string& blz) const override;
  std::string GetBankOrt(const std::string& blz) const override;

 private:
  const ReleaseInfo& release_;
  // The dispatch table of the release's method edition, chosen once here
  // so that a check does not look at the edition again.
  const MethodDispatch& methods_;
};

// The class object of the package's release (service_classes.cc).
std::unique_ptr<TVelBaseObjectClass> NewVelCheckObjectClass();

// Upper-cases Latin-1 text: a-z and the accented small letters of Latin-1
// become capitals; "\xDF" (sharp s) and "\xFF" stay as they are.
std::string Latin1Upper(std::string_view text);

}  // namespace vel

#endif  // VEL_OBJECTS_CHECK_VEL_CHECK_OBJECT_H_
