// A program without a usable configuration must not load a package that
// someone placed in its working directory: the classic planting hole. This
// runs the real process-wide manager, so it is a program of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "base/package_object.h"
#include "base/test_package_dir.h"

namespace vel {
namespace {

TEST(PlantedPackageTest, WorkingDirectoryPackageIsNotLoaded) {
  TestPackageDir dir;
  dir.Add(FIXTURE_PLANTED, "SERV9999.lbd");
  const std::string marker = dir.path() + "/marker";
  const std::string absent_config = dir.path() + "/absent/VelCheck.conf";
  ASSERT_EQ(setenv("VEL_PLANTED_MARKER", marker.c_str(), 1), 0);
  ASSERT_EQ(setenv(kConfigEnvironmentVariable, absent_config.c_str(), 1), 0);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);

  TVelPackageObject* manager = VelPackage();

  EXPECT_FALSE(std::filesystem::exists(marker));
  EXPECT_EQ(manager->GetCurrentFileName(), "");
  EXPECT_NE(manager->GetDataDirectory(), dir.path() + "/");
  // The reason names the missing configuration file.
  const std::string error = manager->GetLastError();
  EXPECT_NE(error.find(absent_config), std::string::npos) << error;
  EXPECT_NE(error.find("fehlt"), std::string::npos) << error;
}

}  // namespace
}  // namespace vel
