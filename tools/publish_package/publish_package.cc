// Turns a built data package (.lbd) into a signed download (.lbz): the
// package followed by a 256-byte trailer (a version record carrying the
// signature), compressed as one zlib stream. The result is read back and
// verified before it is written. With --ed25519-key the signature file
// FILE.lbz.sig (an Ed25519 signature of the whole package file and its
// name) is written beside it, also verified first.
//
//   vel_publish_package --key PRIVATE_KEY --input FILE.lbd --output FILE.lbz
//       [--ed25519-key ED25519_PRIVATE_KEY] [--version-text TEXT]
//       [--year N] [--quarter N] [--revision N]
//       [--valid-from DD.MM.YYYY] [--valid-until DD.MM.YYYY]
//       [--flag1 0|1] [--flag2 0|1] [--level 0..9]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "base/short_string.h"
#include "base/update/atomic_file.h"
#include "base/update/package_file.h"
#include "base/update/package_key_file.h"
#include "base/update/package_signature.h"
#include "base/update/signature_file.h"
#include "base/version_record.h"

namespace {

constexpr const char kUsage[] =
    "usage: vel_publish_package --key PRIVATE_KEY --input FILE.lbd"
    " --output FILE.lbz\n"
    "         [--ed25519-key ED25519_PRIVATE_KEY] [--version-text TEXT]\n"
    "         [--year N] [--quarter N] [--revision N]\n"
    "         [--valid-from DD.MM.YYYY] [--valid-until DD.MM.YYYY]\n"
    "         [--flag1 0|1] [--flag2 0|1] [--level 0..9]\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "vel_publish_package: %s\n", message.c_str());
  return 1;
}

bool ParseInt(const std::string& text, long low, long high, long* value) {
  char* end = nullptr;
  const long parsed = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || parsed < low || parsed > high) {
    return false;
  }
  *value = parsed;
  return true;
}

// Days since 30 December 1899 of a date "DD.MM.YYYY".
bool ParseDate(const std::string& text, double* days) {
  int day = 0, month = 0, year = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%2d.%2d.%4d%c", &day, &month, &year, &tail) !=
          3 ||
      month < 1 || month > 12 || day < 1 || day > 31 || year < 1900) {
    return false;
  }
  // Days from civil date (proleptic Gregorian), relative to 1899-12-30.
  auto days_from_civil = [](int y, int m, int d) {
    y -= m <= 2;
    const int era = y / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
  };
  *days = days_from_civil(year, month, day) - days_from_civil(1899, 12, 30);
  return true;
}

bool ReadWholeFile(const std::string& path, std::string* data) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream out;
  out << in.rdbuf();
  *data = out.str();
  return static_cast<bool>(in) || in.eof();
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> options;
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (name == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (name.rfind("--", 0) != 0 || i + 1 >= argc) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    options[name.substr(2)] = argv[++i];
  }
  for (const char* required : {"key", "input", "output"}) {
    if (!options.count(required)) {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }

  std::string error;
  const auto key = vel::ReadPrivateKeyFile(options["key"], &error);
  if (!key) return Fail(error);
  const auto public_key = vel::ReadPublicKeyFile(options["key"], &error);
  if (!public_key) return Fail(error);

  std::optional<vel::TEd25519PrivateKey> ed25519_key;
  if (options.count("ed25519-key")) {
    ed25519_key = vel::ReadEd25519PrivateKeyFile(options["ed25519-key"], &error);
    if (!ed25519_key) return Fail(error);
  }

  vel::TVersionRecord version{};
  vel::WriteShortString(version.Marker, 8, "TarvoKey");
  vel::WriteShortString(version.PackageName, 16, "VelObjects");
  long number = 0;
  long level = 9;
  double date = 0;
  for (const auto& [name, value] : options) {
    if (name == "key" || name == "input" || name == "output" ||
        name == "ed25519-key") {
      continue;
    }
    if (name == "version-text") {
      if (value.size() > 48) return Fail("--version-text longer than 48");
      vel::WriteShortString(version.VersionText, 48, value);
    } else if (name == "year" && ParseInt(value, 0, 9999, &number)) {
      version.Year = static_cast<int32_t>(number);
    } else if (name == "quarter" && ParseInt(value, 1, 4, &number)) {
      version.Quarter = static_cast<int32_t>(number);
    } else if (name == "revision" && ParseInt(value, 0, 1000000, &number)) {
      version.Revision = static_cast<int32_t>(number);
    } else if (name == "valid-from" && ParseDate(value, &date)) {
      version.ValidFrom = date;  // the record is packed: no pointer into it
    } else if (name == "valid-until" && ParseDate(value, &date)) {
      version.ValidUntil = date;
    } else if (name == "flag1" && ParseInt(value, 0, 1, &number)) {
      version.Flag1 = static_cast<uint8_t>(number);
    } else if (name == "flag2" && ParseInt(value, 0, 1, &number)) {
      version.Flag2 = static_cast<uint8_t>(number);
    } else if (name == "level" && ParseInt(value, 0, 9, &level)) {
    } else {
      return Fail("bad option --" + name + " " + value);
    }
  }

  std::string payload;
  if (!ReadWholeFile(options["input"], &payload)) {
    return Fail("cannot read " + options["input"]);
  }
  const auto file = vel::WritePackageFile(payload, version, *key,
                                          static_cast<int>(level), &error);
  if (!file) return Fail(error);

  // Read the result back as the update will, before anyone can fetch it.
  std::string content;
  if (vel::InflatePackageBytes(*file, vel::kMaxPackageContentSize, &content,
                               &error) != vel::InflateOutcome::kOk ||
      content.size() != payload.size() + vel::kTrailerSize ||
      content.compare(0, payload.size(), payload) != 0 ||
      vel::CheckPackageSignature(
          payload,
          reinterpret_cast<const uint8_t*>(content.data() + payload.size()),
          *public_key) != vel::SignatureVerdict::kGenuine) {
    return Fail("the written package does not verify");
  }

  const std::string output = options["output"];
  const size_t slash = output.rfind('/');
  const std::string directory =
      slash == std::string::npos ? "" : output.substr(0, slash + 1);
  const std::string name =
      slash == std::string::npos ? output : output.substr(slash + 1);
  // The signature file first: a package that is visible is signed.
  if (ed25519_key) {
    const auto signature = vel::SignPackageFile(*ed25519_key, name, *file, &error);
    if (!signature) return Fail(error);
    std::string message =
        *vel::SignedMessagePrefix(vel::Ed25519KeyId(ed25519_key->public_key), name);
    message += *file;
    std::string reason;
    if (vel::CheckSignatureFile(*signature, ed25519_key->public_key, message,
                                &reason) != vel::TSignatureFileVerdict::kGenuine) {
      return Fail("the written signature file does not verify");
    }
    if (!vel::WriteFileAtomically(directory, name + vel::kSignatureFileSuffix,
                                  *signature, &error)) {
      return Fail(error);
    }
  }
  if (!vel::WriteFileAtomically(directory, name, *file, &error)) {
    return Fail(error);
  }
  return 0;
}
