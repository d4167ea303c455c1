// The object state stream with arbitrary bytes, in two ways:
//   - as a frozen state to read: no crash, no allocation beyond the
//     stream's size, and no more items than the bytes can hold (each item
//     takes at least six bytes: name length, one name byte, value length);
//   - as a list of (name, value) pairs to write and read back: every name
//     finds the value of its first item (letter case ignored), as a reader
//     of another version of the package would.
//
// Input layout: the first byte chooses the way (even: read, odd: round
// trip). For the round trip the rest is cut into pairs: one byte name
// length, the name, one byte value length, the value.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/stream.h"
#include "objects/context/context.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

// ASCII letters only, as the reader compares names.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [&lower](char x, char y) { return lower(x) == lower(y); });
}

void ReadArbitraryStream(std::string_view bytes) {
  vel::TMemoryStream stream(bytes);
  vel::TContext context(stream);
  context.ReadAll();
  Require(context.GetCount() >= 0);
  Require(static_cast<size_t>(context.GetCount()) <= bytes.size() / 6);
  // Lookups of names that may or may not be there.
  for (std::string_view name : {"Type", "Name", "", "TarvoKey"}) {
    const std::string value = context.GetItem(name);
    Require(value.size() <= bytes.size());
    context.GetInteger(name, 1);
    context.GetBoolean(name, true);
  }
}

void RoundTrip(std::string_view bytes) {
  std::vector<std::pair<std::string, std::string>> items;
  while (bytes.size() >= 2) {
    const size_t name_length = static_cast<unsigned char>(bytes[0]);
    if (bytes.size() < 1 + name_length + 1) break;
    std::string name(bytes.substr(1, name_length));
    bytes.remove_prefix(1 + name_length);
    const size_t value_length =
        std::min<size_t>(static_cast<unsigned char>(bytes[0]), bytes.size() - 1);
    std::string value(bytes.substr(1, value_length));
    bytes.remove_prefix(1 + value_length);
    items.emplace_back(std::move(name), std::move(value));
  }

  vel::TMemoryStream stream;
  {
    vel::TContext writer(stream);
    writer.WriteBegin();
    for (const auto& [name, value] : items) writer.Write(name, value);
    writer.WriteEnd();
  }
  stream.Seek(0);
  vel::TContext reader(stream);
  reader.ReadAll();
  // Empty names are not written.
  size_t written = 0;
  for (const auto& item : items) written += item.first.empty() ? 0 : 1;
  Require(static_cast<size_t>(reader.GetCount()) == written);
  for (const auto& item : items) {
    const std::string& name = item.first;
    if (name.empty()) continue;
    const auto first = std::find_if(items.begin(), items.end(), [&name](const auto& other) {
      return SameIgnoringCase(other.first, name);
    });
    Require(reader.HasItem(name));
    Require(reader.GetItem(name) == first->second);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] % 2 == 0) {
    ReadArbitraryStream(rest);
  } else {
    RoundTrip(rest);
  }
  return 0;
}
