// The object state stream: the byte format in which a service instance
// carries its state across a package exchange. A writer stores named text
// items; a reader (possibly another package version) finds them by name,
// ignores unknown ones and gets an empty text for missing ones. See
// doc/object_state_stream.md for the bytes.
#ifndef VEL_OBJECTS_CONTEXT_CONTEXT_H_
#define VEL_OBJECTS_CONTEXT_CONTEXT_H_

#include <string>
#include <string_view>
#include <vector>

#include "base/stream.h"
#include "base/vel_types.h"

namespace vel {

inline constexpr char kContextMagic[] = "TarvoKey";
inline constexpr size_t kContextMagicSize = 8;

// Writes or reads the items of one frozen instance. The stream is not owned.
// A context lives for one Freeze or one Thaw and is used by one thread.
class TContext {
 public:
  explicit TContext(TStream& stream);
  TContext(const TContext&) = delete;
  TContext& operator=(const TContext&) = delete;

  // Writing: WriteBegin, one Write per item, WriteEnd. Names must be 1 to
  // 255 bytes long; a longer name is cut to 255 bytes, an empty one is not
  // written (it would read as the end marker).
  void WriteBegin();
  void Write(std::string_view name, std::string_view value);
  void Write(std::string_view name, const char* value) {
    Write(name, std::string_view(value));
  }
  void Write(std::string_view name, Integer value);
  void Write(std::string_view name, bool value);
  void WriteEnd();

  // Reading: ReadAll once, then GetItem per item. A stream that is empty,
  // starts with anything but the magic, or ends inside an item yields the
  // items read completely before; nothing is reported.
  void ReadAll();
  // The value of the first item named `name` (letter case ignored); empty
  // when there is none.
  std::string GetItem(std::string_view name) const;
  // Whether an item of that name was read.
  bool HasItem(std::string_view name) const;
  Integer GetCount() const { return static_cast<Integer>(names_.size()); }

  // Typed reads with the caller's default for a missing or unparsable item.
  Integer GetInteger(std::string_view name, Integer default_value) const;
  bool GetBoolean(std::string_view name, bool default_value) const;

 private:
  const std::string* Find(std::string_view name) const;

  TStream& stream_;
  std::vector<std::string> names_;
  std::vector<std::string> values_;
};

}  // namespace vel

#endif  // VEL_OBJECTS_CONTEXT_CONTEXT_H_
