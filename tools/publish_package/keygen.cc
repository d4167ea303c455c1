// Generates a key pair for signing data packages: an RSA modulus N = p * q
// of 72 to 74 decimal digits (so that N * N fits the 149-digit arithmetic of
// the signature check), the public exponent 65537 and the matching private
// exponent. Writes a public and a private key file (see keys/README.md).
//
//   vel_keygen PUBLIC_FILE PRIVATE_FILE [--test]
//
// With --test the private file is marked as a test key that must never sign
// a release.
#include <openssl/bn.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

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

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4 || (argc == 4 && std::strcmp(argv[3], "--test"))) {
    std::fprintf(stderr, "usage: %s PUBLIC_FILE PRIVATE_FILE [--test]\n",
                 argv[0]);
    return 2;
  }
  const bool test_key = argc == 4;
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
    const std::string header =
        test_key ? "# TEST KEY ONLY. The private half is public in the source\n"
                   "# tree: never build a release that trusts this key.\n"
                 : "";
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
    if (!WriteText(argv[1], public_text) || !WriteText(argv[2], private_text)) {
      std::fprintf(stderr, "cannot write the key files\n");
      return 1;
    }
    return 0;
  }
  std::fprintf(stderr, "no suitable key found\n");
  return 1;
}
