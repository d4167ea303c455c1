/*
 * Writes JSON text by appending to a std::string. AppendJsonString escapes one string literal, and
 * JsonObject uses it for keys and values as each field is added. Latin-1 values are converted to
 * UTF-8 first unless they are pure ASCII. WithTailFields splices extra fields into an object that
 * is already finished.
 */
#include "tools/velcheck/json_writer.h"

#include "tools/velcheck/text_encoding.h"

namespace vel {

// Works byte by byte, so bytes of 0x80 and above, including multi-byte UTF-8 sequences, are copied
// unchanged.
void AppendJsonString(std::string* out, std::string_view utf8) {
  static const char kHex[] = "0123456789abcdef";
  out->push_back('"');
  for (char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out->append("\\\"");
        break;
      case '\\':
        out->append("\\\\");
        break;
      case '\n':
        out->append("\\n");
        break;
      case '\r':
        out->append("\\r");
        break;
      case '\t':
        out->append("\\t");
        break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          out->append("\\u00");
          out->push_back(kHex[byte >> 4]);
          out->push_back(kHex[byte & 0x0F]);
        } else {
          out->push_back(c);
        }
    }
  }
  out->push_back('"');
}

void JsonObject::StartField(std::string_view key) {
  // The first field opens the brace and every later field adds a comma; Finish supplies the
  // closing brace.
  text_.push_back(text_.empty() ? '{' : ',');
  AppendJsonString(&text_, key);
  text_.push_back(':');
}

JsonObject& JsonObject::AddLatin1(std::string_view key,
                                  std::string_view latin1) {
  StartField(key);
  // Pure ASCII is already valid UTF-8, so the conversion is skipped.
  if (IsAscii(latin1)) {
    AppendJsonString(&text_, latin1);
  } else {
    AppendJsonString(&text_, Latin1ToUtf8(latin1));
  }
  return *this;
}

JsonObject& JsonObject::AddUtf8(std::string_view key, std::string_view utf8) {
  StartField(key);
  AppendJsonString(&text_, utf8);
  return *this;
}

JsonObject& JsonObject::AddInteger(std::string_view key, int64_t value) {
  StartField(key);
  text_ += std::to_string(value);
  return *this;
}

JsonObject& JsonObject::AddBool(std::string_view key, bool value) {
  StartField(key);
  text_ += value ? "true" : "false";
  return *this;
}

JsonObject& JsonObject::AddNull(std::string_view key) {
  StartField(key);
  text_ += "null";
  return *this;
}

std::string WithTailFields(std::string object, std::string_view fields) {
  // The object is returned unchanged when there is nothing to add or when it does not end in a
  // brace.
  if (fields.empty() || object.empty() || object.back() != '}') return object;
  object.pop_back();
  // After the brace is removed, "{}" leaves just "{", so no comma is added, e.g. "{}" plus
  // "\"b\":2" gives "{\"b\":2}".
  if (object.size() > 1) object += ',';
  object += fields;
  object += '}';
  return object;
}

}  // namespace vel
