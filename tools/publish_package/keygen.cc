// Generates a key pair for signing data packages. Without --ed25519: an RSA
// modulus N = p * q of 72 to 74 decimal digits (so that N * N fits the
// 149-digit arithmetic of the trailer signature check), the public exponent
// 65537 and the matching private exponent. With --ed25519: a key pair for
// the modern signature file. Writes a public and a private key file (see
// keys/README.md); the private file is readable by its owner only.
//
//   vel_keygen PUBLIC_FILE PRIVATE_FILE [--test] [--ed25519]
//
// With --test the files are marked as a test key that must never sign a
// release.
#include <openssl/bn.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "base/update/ed25519_key.h"

namespace {

struct BnFree {
  void operator()(BIGNUM* n) const { BN_clear_free(n); }
};
struct CtxFree {
  void operator()(BN_CTX* c) const { BN_CTX_free(c); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;

Bn NewBn() { return Bn(BN_new()); }

std::string Decimal(const BIGNUM* n) {
  char* text = BN_bn2dec(n);
  std::string result = text != nullptr ? text : "";
  OPENSSL_free(text);
  return result;
}

bool WriteText(const std::string& path, const std::string& text,
               bool secret = false) {
  {
    std::ofstream out(path, std::ios::trunc);
    out << text;
    if (!out) return false;
  }
  return !secret || ::chmod(path.c_str(), 0600) == 0;
}

std::string TestHeader(bool test_key) {
  return test_key
             ? "# TEST KEY ONLY. The private half is public in the source\n"
               "# tree: never build a release that trusts this key.\n"
             : "";
}

int MakeEd25519Pair(const std::string& public_file,
                    const std::string& private_file, bool test_key) {
  std::string error;
  const auto key = vel::GenerateEd25519Key(&error);
  if (!key) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const std::string public_line =
      "ed25519_public=" +
      vel::HexText(key->public_key.bytes.data(), key->public_key.bytes.size()) +
      "\n";
  const std::string public_text = TestHeader(test_key) +
                                  "# Ed25519 public key for data packages.\n" +
                                  public_line;
  const std::string private_text =
      TestHeader(test_key) +
      (test_key ? "# Private half of the Ed25519 test key (test use only).\n"
                : "# PRIVATE Ed25519 signing key for data packages: keep "
                  "secret.\n") +
      public_line + "ed25519_private=" +
      vel::HexText(key->seed.data(), key->seed.size()) + "\n";
  if (!WriteText(public_file, public_text) ||
      !WriteText(private_file, private_text, /*secret=*/!test_key)) {
    std::fprintf(stderr, "cannot write the key files\n");
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool test_key = false;
  bool ed25519 = false;
  std::string files[2];
  int positional = 0;
  bool usage_error = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--test") == 0) {
      test_key = true;
    } else if (std::strcmp(argv[i], "--ed25519") == 0) {
      ed25519 = true;
    } else if (argv[i][0] != '-' && positional < 2) {
      files[positional++] = argv[i];
    } else {
      usage_error = true;
    }
  }
  if (usage_error || positional != 2) {
    std::fprintf(stderr,
                 "usage: %s PUBLIC_FILE PRIVATE_FILE [--test] [--ed25519]\n",
                 argv[0]);
    return 2;
  }
  if (ed25519) return MakeEd25519Pair(files[0], files[1], test_key);
  std::unique_ptr<BN_CTX, CtxFree> ctx(BN_CTX_new());
  Bn p = NewBn(), q = NewBn(), n = NewBn(), e = NewBn(), d = NewBn();
  Bn p1 = NewBn(), q1 = NewBn(), phi = NewBn(), g = NewBn(), lambda = NewBn();
  BN_set_word(e.get(), 65537);
  for (int attempt = 0; attempt < 1000; ++attempt) {
    if (!BN_generate_prime_ex(p.get(), 122, 0, nullptr, nullptr, nullptr) ||
        !BN_generate_prime_ex(q.get(), 122, 0, nullptr, nullptr, nullptr)) {
      std::fprintf(stderr, "prime generation failed\n");
      return 1;
    }
    if (BN_cmp(p.get(), q.get()) == 0) continue;
    BN_mul(n.get(), p.get(), q.get(), ctx.get());
    const std::string modulus = Decimal(n.get());
    if (modulus.size() < 72 || modulus.size() > 74) continue;
    BN_sub(p1.get(), p.get(), BN_value_one());
    BN_sub(q1.get(), q.get(), BN_value_one());
    BN_mul(phi.get(), p1.get(), q1.get(), ctx.get());
    BN_gcd(g.get(), p1.get(), q1.get(), ctx.get());
    BN_div(lambda.get(), nullptr, phi.get(), g.get(), ctx.get());
    if (BN_mod_inverse(d.get(), e.get(), lambda.get(), ctx.get()) == nullptr) {
      continue;  // e shares a factor with lambda; try other primes
    }
    const std::string header = TestHeader(test_key);
    const std::string public_text = header +
                                    "# Public key for data packages.\n"
                                    "modulus=" + modulus + "\n" +
                                    "exponent_bits=16,0\n";
    const std::string private_text =
        header +
        (test_key ? "# Private half of the test key (test use only).\n"
                  : "# PRIVATE signing key for data packages: keep secret.\n") +
        "modulus=" + modulus + "\n" + "exponent_bits=16,0\n" +
        "private_exponent=" + Decimal(d.get()) + "\n";
    if (!WriteText(files[0], public_text) ||
        !WriteText(files[1], private_text, /*secret=*/!test_key)) {
      std::fprintf(stderr, "cannot write the key files\n");
      return 1;
    }
    return 0;
  }
  std::fprintf(stderr, "no suitable key found\n");
  return 1;
}
