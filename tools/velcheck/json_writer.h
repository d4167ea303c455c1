// One JSON object on one line, built field by field. Output is UTF-8:
// library texts (Latin-1) are converted on the way in.
#ifndef VEL_TOOLS_VELCHECK_JSON_WRITER_H_
#define VEL_TOOLS_VELCHECK_JSON_WRITER_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace vel {

// Appends `utf8` to `out` as a JSON string literal with its quotes. The
// quote, the backslash and every control character below 0x20 (and DEL) are
// escaped; other bytes are copied, so the result is valid JSON when `utf8`
// is valid UTF-8.
void AppendJsonString(std::string* out, std::string_view utf8);

// Builds {"key":value,...} in the order of the calls. Keys are plain ASCII
// names chosen by the tool. Not thread-safe; reusable after Clear.
class JsonObject {
 public:
  // A text of the libraries or typed by the user, already in Latin-1.
  JsonObject& AddLatin1(std::string_view key, std::string_view latin1);
  // A text that is UTF-8 (or ASCII) already.
  JsonObject& AddUtf8(std::string_view key, std::string_view utf8);
  JsonObject& AddInteger(std::string_view key, int64_t value);
  JsonObject& AddBool(std::string_view key, bool value);
  JsonObject& AddNull(std::string_view key);

  // The object text with its braces, without a line break.
  std::string Finish() const { return text_.empty() ? "{}" : text_ + "}"; }
  void Clear() { text_.clear(); }

 private:
  void StartField(std::string_view key);

  std::string text_;
};

// `object` (a finished object text) with `fields` (`"key":value,...`)
// added at its end; `object` as it is when `fields` is empty.
std::string WithTailFields(std::string object, std::string_view fields);

}  // namespace vel

#endif  // VEL_TOOLS_VELCHECK_JSON_WRITER_H_
