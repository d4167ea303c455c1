/*
 * Reads the record count from a BIC directory answer page. Both markers must occur. The text
 * before the first records marker is stripped of trailing blanks and complete tags, the part after
 * the last '>' is trimmed, and it is parsed as decimal digits with an overflow check.
 */
#include "objects/swift/bic_answer.h"

#include <cstdint>
#include <limits>

namespace vel {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' ||
         c == '\v';
}

std::string_view TrimEnd(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view Trim(std::string_view text) {
  text = TrimEnd(text);
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

// The text before the marker without trailing blanks and complete tags
// ("<b>3</b>  " becomes "<b>3").
std::string_view WithoutTrailingTags(std::string_view text) {
  // Each pass removes one trailing tag, so the loop ends. Example: "<td><b><i>5</i></b>" loses
  // "</b>" and then "</i>", leaving "<td><b><i>5". A '>' with no '<' before it ends the loop with
  // the text unchanged.
  for (;;) {
    text = TrimEnd(text);
    if (text.empty() || text.back() != '>') return text;
    const size_t open = text.rfind('<');
    if (open == std::string_view::npos) return text;
    text = text.substr(0, open);
  }
}

}  // namespace

Integer ParseBicAnswer(std::string_view page) {
  const size_t records = page.find(kBicRecordsMarker);
  if (records == std::string_view::npos ||
      page.find(kBicResultsMarker) == std::string_view::npos) {
    return kBicAnswerUnreadable;
  }
  std::string_view before = WithoutTrailingTags(page.substr(0, records));
  const size_t tag_end = before.rfind('>');
  // Without any '>', the whole text before the marker is the count, so "12" at the page start
  // reads 12.
  if (tag_end != std::string_view::npos) before.remove_prefix(tag_end + 1);
  const std::string_view count = Trim(before);
  if (count.empty()) return kBicCountUnreadable;

  int64_t value = 0;
  for (const char c : count) {
    if (c < '0' || c > '9') return kBicCountUnreadable;
    value = value * 10 + (c - '0');
    // The check follows every digit, so the int64_t cannot overflow: the largest Integer times 10
    // plus 9 still fits. Example: 400 nines stop at the tenth digit.
    if (value > std::numeric_limits<Integer>::max()) {
      return kBicCountUnreadable;
    }
  }
  // A count of zero gives kBicNotFound, because 0 already means kBicCountUnreadable.
  return value == 0 ? kBicNotFound : static_cast<Integer>(value);
}

}  // namespace vel
