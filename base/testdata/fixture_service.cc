// Test-only data package. Registers "VelTestObject", a service with a
// counter that survives package exchanges (also under "VelCheckObject"),
// and "VelPlainObject", which keeps every base behaviour. FIXTURE_VERSION tells the builds apart;
// FIXTURE_WITHOUT_TEST_OBJECT leaves "VelTestObject" out.
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "base/package_object.h"
#include "base/vel_base_object.h"
#include "objects/context/context.h"

namespace {

using vel::Integer;

int g_init_count = 0;
vel::TVelBaseObjectClass* g_test_class = nullptr;
vel::TVelBaseObjectClass* g_plain_class = nullptr;

class FixtureObject : public vel::TVelBaseObject {
 public:
  explicit FixtureObject(Integer counter) : counter_(counter) {}
  void Freeze(vel::TStream& stream) override {
    vel::TContext context(stream);
    context.WriteBegin();
    context.Write("Counter", counter_);
    context.WriteEnd();
  }
  // Counts calls and answers the count.
  std::string GetFirstBank() override { return std::to_string(++counter_); }
  // Answers the count and the package version without counting.
  std::string GetNextBank() override {
    return std::to_string(counter_) + "@" + std::to_string(FIXTURE_VERSION);
  }
  std::string GetLastError() override { return "fixture last error"; }

 private:
  Integer counter_;
};

class FixtureClass : public vel::TVelBaseObjectClass {
 public:
  std::unique_ptr<vel::TVelBaseObject> Create() const override {
    return std::make_unique<FixtureObject>(0);
  }
  std::unique_ptr<vel::TVelBaseObject> Thaw(vel::TStream& stream) const override {
    vel::TContext context(stream);
    context.ReadAll();
    return std::make_unique<FixtureObject>(context.GetInteger("Counter", 0));
  }
  std::string GetVersion() const override {
    return "fixture " + std::to_string(FIXTURE_VERSION);
  }
  Integer TestBlzKto(const std::string& blz, const std::string& kto) const override {
    if (blz == "throw") throw std::runtime_error("fixture failure");
    return FIXTURE_VERSION * 1000 + static_cast<Integer>(blz.size() + kto.size());
  }
  std::string GetBic(const std::string& blz) const override {
    return blz + "/" + std::to_string(FIXTURE_VERSION);
  }
  // Long answers, to test how the C libraries cut results.
  std::string GetBankName58(const std::string& blz) const override {
    std::string text;
    while (text.size() < 300) text += blz.empty() ? "-" : blz;
    return text;
  }
  std::string GetBankName27(const std::string& blz) const override {
    return "N:" + blz;
  }
  vel::TVersionRecord GetVersionRecord() const override {
    vel::TVersionRecord record{};
    const std::string text = "Fixture";
    record.VersionText[0] = static_cast<uint8_t>(text.size());
    std::copy(text.begin(), text.end(), record.VersionText + 1);
    record.Year = 2013;
    record.Quarter = 3;
    record.Revision = FIXTURE_VERSION;
    record.ValidFrom = 41526;   // 9 September 2013
    record.ValidUntil = 41616;  // 8 December 2013
    record.Flag1 = 1;
    return record;
  }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) int VelPackageInitialize(
    vel::TVelPackageObject* manager, char*, unsigned) {
  if (g_init_count++ > 0) return 0;
#ifndef FIXTURE_WITHOUT_TEST_OBJECT
  g_test_class = new FixtureClass();
  manager->RegisterVelClass("VelTestObject", g_test_class);
  // The same class answers the account-check library's calls, so the C
  // conventions can be tested without real bank data.
  manager->RegisterVelClass("VelCheckObject", g_test_class);
#endif
  g_plain_class = new vel::TVelBaseObjectClass();
  manager->RegisterVelClass("VelPlainObject", g_plain_class);
  return 0;
}

extern "C" __attribute__((visibility("default"))) void VelPackageFinalize(
    vel::TVelPackageObject* manager) {
  if (g_init_count == 0 || --g_init_count > 0) return;
  if (g_test_class != nullptr) {
    manager->UnregisterVelClass("VelTestObject");
    manager->UnregisterVelClass("VelCheckObject");
  }
  manager->UnregisterVelClass("VelPlainObject");
  delete g_test_class;
  delete g_plain_class;
  g_test_class = nullptr;
  g_plain_class = nullptr;
}
