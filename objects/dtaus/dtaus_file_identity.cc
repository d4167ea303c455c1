/*
 * Captures and checks the identity of the DTAUS output file across freezing and thawing.
 * TakeFileIdentity records device, inode, length and the first block. WriteFileIdentity and
 * ReadFileIdentity carry these as items of the frozen context. On thaw, HandleStillRefersTo
 * decides whether the kept descriptor may be taken over, and IsSameFile rejects a file that was
 * replaced, resized or rewritten in between.
 */
#include "objects/dtaus/dtaus_file_identity.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "objects/context/context.h"
#include "objects/dtaus/dtaus_record.h"

namespace vel {

namespace {

constexpr const char kItemHandle[] = "FileHandle";
constexpr const char kItemDevice[] = "FileDevice";
constexpr const char kItemInode[] = "FileInode";
constexpr const char kItemSize[] = "FileSize";
constexpr const char kItemHeader[] = "FileHeader";

// Accepts only text that parses in full. Empty text, trailing characters, a minus sign for an
// unsigned type or an out-of-range value all give false.
template <typename Number>
bool ParseNumber(const std::string& text, Number* value) {
  const char* end = text.data() + text.size();
  const auto [stop, status] = std::from_chars(text.data(), end, *value);
  return !text.empty() && status == std::errc() && stop == end;
}

}  // namespace

bool TakeFileIdentity(const TDtausOutputFile& file, TDtausFileIdentity* identity) {
  TDtausFileIdentity taken;
  if (!file.Identity(&taken.device, &taken.inode, &taken.size)) return false;
  // A file shorter than one block has no full A record to keep. A failed read leaves the header
  // empty, which later turns off the header comparison.
  if (taken.size >= kDtausBlockSize &&
      !file.ReadAt(0, kDtausBlockSize, &taken.header)) {
    taken.header.clear();
  }
  *identity = taken;
  return true;
}

void WriteFileIdentity(TContext& context, const TDtausFileIdentity& identity) {
  context.Write(kItemHandle, static_cast<Integer>(identity.handle));
  context.Write(kItemDevice, std::to_string(identity.device));
  context.Write(kItemInode, std::to_string(identity.inode));
  context.Write(kItemSize, std::to_string(identity.size));
  context.Write(kItemHeader, identity.header);
}

std::optional<TDtausFileIdentity> ReadFileIdentity(const TContext& context) {
  TDtausFileIdentity identity;
  // Device, inode and size are all required. A state without them yields nothing, and the caller
  // then opens the file by name without identity checks; handle and header fall back to -1 and
  // empty.
  if (!ParseNumber(context.GetItem(kItemDevice), &identity.device) ||
      !ParseNumber(context.GetItem(kItemInode), &identity.inode) ||
      !ParseNumber(context.GetItem(kItemSize), &identity.size)) {
    return std::nullopt;
  }
  identity.handle = context.GetInteger(kItemHandle, -1);
  identity.header = context.GetItem(kItemHeader);
  return identity;
}

bool HandleStillRefersTo(const TDtausFileIdentity& identity) {
  struct stat info {};
  // A descriptor number closed by someone else may have been reused for another file, so device
  // and inode must match as well.
  return identity.handle >= 0 && ::fstat(identity.handle, &info) == 0 &&
         static_cast<uint64_t>(info.st_dev) == identity.device &&
         static_cast<uint64_t>(info.st_ino) == identity.inode;
}

bool IsSameFile(const TDtausOutputFile& file, const std::string& name,
                const TDtausFileIdentity& identity, std::string* reason) {
  TDtausFileIdentity now;
  struct stat named {};
  // A name that no longer exists fails first, with the system's error text as reason.
  if (::stat(name.c_str(), &named) != 0) {
    *reason = std::strerror(errno);
    return false;
  }
  if (!file.Identity(&now.device, &now.inode, &now.size) ||
      now.device != identity.device || now.inode != identity.inode ||
      static_cast<uint64_t>(named.st_dev) != identity.device ||
      static_cast<uint64_t>(named.st_ino) != identity.inode) {
    *reason = "unter dem Namen liegt inzwischen eine andere Datei";
    return false;
  }
  // A recorded size of -1 (not a regular file) skips the length check.
  if (identity.size >= 0 && now.size != identity.size) {
    *reason = "sie ist jetzt " + std::to_string(now.size) + " statt " +
              std::to_string(identity.size) + " Bytes lang";
    return false;
  }
  std::string header;
  // An empty recorded header skips this check. Otherwise the same number of leading bytes must
  // read back identically.
  if (!identity.header.empty() &&
      (!file.ReadAt(0, identity.header.size(), &header) ||
       header != identity.header)) {
    *reason = "ihr A-Satz wurde ver\xE4ndert";
    return false;
  }
  return true;
}

}  // namespace vel
