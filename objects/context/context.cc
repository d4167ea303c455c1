/*
 * Serializes named text items into the object state stream and reads them back. Writing goes
 * WriteBegin, one Write per item, then WriteEnd: the magic at offset 0, then per item a one-byte
 * name length, the name, a four-byte little-endian value length and the value, and a zero byte at
 * the end. ReadAll parses the whole stream into the parallel names_ and values_ vectors, Find
 * scans them ignoring letter case, and the typed getters parse the found text or fall back to the
 * caller's default.
 */
#include "objects/context/context.h"

#include <charconv>
#include <cstdint>
#include <cstring>

#include "base/text_util.h"

namespace vel {

namespace {

// Surrounding blanks and one leading "+" are allowed, and from_chars must consume all the rest:
// "12x" fails because ptr stops before the end, and a number beyond Integer's range fails through
// ec.
bool ParseInteger(std::string_view text, Integer* value) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *value);
  return ec == std::errc() && ptr == end;
}

}  // namespace

TContext::TContext(TStream& stream) : stream_(stream) {}

void TContext::WriteBegin() {
  stream_.Seek(0);
  stream_.Write(kContextMagic, kContextMagicSize);
}

void TContext::Write(std::string_view name, std::string_view value) {
  if (name.empty()) return;
  if (name.size() > 255) name = name.substr(0, 255);
  const uint8_t length = static_cast<uint8_t>(name.size());
  stream_.Write(&length, 1);
  stream_.Write(name.data(), static_cast<int64_t>(name.size()));
  const int32_t value_length = static_cast<int32_t>(value.size());
  uint8_t size_bytes[4];
  // The value length is stored low byte first on any machine, so 8080's four-character text gets
  // the bytes 04 00 00 00.
  for (int i = 0; i < 4; ++i) {
    size_bytes[i] = static_cast<uint8_t>(
        static_cast<uint32_t>(value_length) >> (8 * i));
  }
  stream_.Write(size_bytes, 4);
  stream_.Write(value.data(), static_cast<int64_t>(value.size()));
}

void TContext::Write(std::string_view name, Integer value) {
  // Integers are stored as decimal text, which GetInteger parses back.
  Write(name, std::string_view(std::to_string(value)));
}

void TContext::Write(std::string_view name, bool value) {
  // True is stored as "-1". GetBoolean reads any nonzero number as true, and it also accepts the
  // words True and False.
  Write(name, std::string_view(value ? "-1" : "0"));
}

void TContext::WriteEnd() {
  const uint8_t end = 0;
  stream_.Write(&end, 1);
}

void TContext::ReadAll() {
  // Clearing first lets ReadAll run again without keeping items twice; the Seek restarts parsing
  // at the magic.
  names_.clear();
  values_.clear();
  stream_.Seek(0);
  char magic[kContextMagicSize];
  if (stream_.Read(magic, kContextMagicSize) !=
          static_cast<int64_t>(kContextMagicSize) ||
      std::memcmp(magic, kContextMagic, kContextMagicSize) != 0) {
    return;
  }
  for (;;) {
    uint8_t length = 0;
    // A zero length byte is the end marker from WriteEnd. A stream that ends before it stops here
    // just the same, keeping every complete item.
    if (stream_.Read(&length, 1) != 1 || length == 0) return;
    std::string name(length, '\0');
    if (stream_.Read(name.data(), length) != length) return;
    uint8_t size_bytes[4];
    if (stream_.Read(size_bytes, 4) != 4) return;
    uint32_t raw = 0;
    // Reassembled low byte first, as Write stores it. Through the cast, bytes FF FF FF FF become
    // -1, which the check below rejects.
    for (int i = 0; i < 4; ++i) raw |= static_cast<uint32_t>(size_bytes[i]) << (8 * i);
    const int32_t value_length = static_cast<int32_t>(raw);
    // Check the length against what is left before allocating, so a damaged
    // length cannot ask for gigabytes.
    if (value_length < 0 ||
        value_length > stream_.Size() - stream_.Position()) {
      return;
    }
    std::string value(static_cast<size_t>(value_length), '\0');
    if (stream_.Read(value.data(), value_length) != value_length) return;
    names_.push_back(std::move(name));
    values_.push_back(std::move(value));
  }
}

const std::string* TContext::Find(std::string_view name) const {
  for (size_t i = 0; i < names_.size(); ++i) {
    // The first match wins, so of two items whose names differ only in case, the one written first
    // is returned.
    if (EqualsIgnoreCase(names_[i], name)) return &values_[i];
  }
  return nullptr;
}

std::string TContext::GetItem(std::string_view name) const {
  const std::string* value = Find(name);
  return value != nullptr ? *value : std::string();
}

bool TContext::HasItem(std::string_view name) const {
  return Find(name) != nullptr;
}

Integer TContext::GetInteger(std::string_view name,
                             Integer default_value) const {
  const std::string* text = Find(name);
  Integer value = 0;
  if (text == nullptr || !ParseInteger(*text, &value)) return default_value;
  return value;
}

bool TContext::GetBoolean(std::string_view name, bool default_value) const {
  const std::string* text = Find(name);
  if (text == nullptr) return default_value;
  const std::string_view trimmed = Trim(*text);
  if (EqualsIgnoreCase(trimmed, "True")) return true;
  if (EqualsIgnoreCase(trimmed, "False")) return false;
  Integer value = 0;
  if (!ParseInteger(trimmed, &value)) return default_value;
  return value != 0;
}

}  // namespace vel
