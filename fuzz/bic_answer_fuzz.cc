// The BIC test with arbitrary bytes, in two ways:
//   - as the directory service's answer page: the result is -300 exactly
//     when a marker is missing, otherwise -1, 0 or a count; a count is
//     written in decimal in the page before the first " Record(s)"; and the
//     service object reports the same result with LastError "Ok";
//   - as a frozen state: an instance thaws without crashing, and freezing
//     it and thawing again keeps its settings.
//
// Input layout: the first byte chooses the way (even: answer page, odd:
// frozen state); the rest is the page or the state.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/bic_directory.h"
#include "base/stream.h"
#include "objects/swift/bic_answer.h"
#include "objects/swift/swift_object.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

const vel::TVelSwiftObjectClass& PageServingClass(std::string* page) {
  static std::string* current = nullptr;
  static const vel::TVelSwiftObjectClass velclass(
      [](const std::string&, const vel::TBicQuerySettings&) {
        return vel::TBicExchange{vel::TBicExchangeStatus::kAnswered, "",
                                 *current};
      });
  current = page;
  return velclass;
}

void CheckPage(std::string page) {
  const vel::Integer result = vel::ParseBicAnswer(page);
  const size_t records = page.find(vel::kBicRecordsMarker);
  const bool markers = records != std::string::npos &&
                       page.find(vel::kBicResultsMarker) != std::string::npos;
  Require((result == vel::kBicAnswerUnreadable) == !markers);
  Require(result == vel::kBicAnswerUnreadable ||
          result == vel::kBicNotFound || result >= 0);
  if (result >= 1) {
    Require(page.substr(0, records).find(std::to_string(result)) !=
            std::string::npos);
  }
  auto object = PageServingClass(&page).Create();
  Require(object->TestBic("X") == result);
  Require(object->GetLastError() ==
          (markers ? vel::kBicOkText : vel::kBicUnreadableText));
}

void CheckState(std::string_view bytes) {
  const vel::TVelSwiftObjectClass velclass(
      [](const std::string&, const vel::TBicQuerySettings&) {
        return vel::TBicExchange{};
      });
  vel::TMemoryStream first_state{bytes};
  auto first = velclass.Thaw(first_state);
  const auto& settings =
      static_cast<vel::TVelSwiftObject&>(*first).settings();
  const std::string last_error = first->GetLastError();
  vel::TMemoryStream second_state;
  first->Freeze(second_state);
  second_state.Seek(0);
  auto second = velclass.Thaw(second_state);
  Require(static_cast<vel::TVelSwiftObject&>(*second).settings() == settings);
  Require(second->GetLastError() == last_error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1,
                              size - 1);
  if (data[0] % 2 == 0) {
    CheckPage(std::string(rest));
  } else {
    CheckState(rest);
  }
  return 0;
}
