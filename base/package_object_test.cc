/*
 * Exercises TVelPackageObject against throwaway data directories made by TestPackageDir: each test
 * builds a manager from a directory's configuration, plants package files (fixture libraries,
 * plain text, cut copies, subdirectories) and checks the choice of the newest file, the data
 * directory, the result codes and last-error texts of Activate, and the class registry and proxy
 * list. A TestFixtureProxy made on a manager shows whether calls reach a loaded package. Its Count
 * result goes up by one per call, so a count that keeps rising across Activate calls shows that
 * the bound object and its state survived the exchange.
 */
#include "base/package_object.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "base/test_fixture_proxy.h"
#include "base/test_package_dir.h"

namespace vel {
namespace {

// Gives every test an empty package directory of its own.
class PackageObjectTest : public ::testing::Test {
 protected:
  TestPackageDir dir_;
};

// The cases fix the choice: any SERV name beats any BANK name whatever its number; an upper-case
// prefix beats a lower-case one, which beats a mixed one; only four letters, four characters and a
// lower-case ".lbd" count. The files hold only "x", so the choice goes by name alone and does not
// check the contents.
TEST_F(PackageObjectTest, NewestFileSelection) {
  struct Case {
    std::vector<std::string> files;
    std::string newest;
  };
  const Case cases[] = {
      {{"SERV1306.lbd", "SERV1309.lbd", "BANK1312.lbd"}, "SERV1309.lbd"},
      {{"bank1401.lbd", "BANK1312.lbd"}, "BANK1312.lbd"},
      {{"SERV1309.LBD"}, ""},
      {{"SERV1309.Lbd", "bank1201.lbd"}, "bank1201.lbd"},
      {{"serv1401.lbd", "SERV1309.lbd"}, "SERV1309.lbd"},
      {{"Serv1401.lbd", "serv1312.lbd"}, "serv1312.lbd"},
      {{"Bank1401.lbd", "bank1312.lbd", "Serv0001.lbd"}, "Serv0001.lbd"},
      {{"SERVabcd.lbd", "SERVABCE.lbd", "SERVAbCc.lbd"}, "SERVABCE.lbd"},
      {{"SERV130.lbd", "SERV13090.lbd", "xSERV1309.lbd", "SERV1309.lbdx"}, ""},
      {{"VELO1309.lbd", "SERV1309"}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) {
    // A fresh directory per case, so the files of one case never compete with those of another.
    TestPackageDir dir;
    for (const std::string& f : c.files) dir.AddText(f, "x");
    TVelPackageObject manager(dir.config());
    EXPECT_EQ(manager.GetNewestFileName(), c.newest)
        << "case with " << c.files.size() << " files, expected " << c.newest;
  }
}

TEST_F(PackageObjectTest, OnlyOrdinaryFilesCount) {
  // A subdirectory with a higher package number must be passed over for the regular file.
  std::filesystem::create_directory(dir_.path() + "/SERV9999.lbd");
  dir_.AddText("SERV1309.lbd", "x");
  TVelPackageObject manager(dir_.config());
  EXPECT_EQ(manager.GetNewestFileName(), "SERV1309.lbd");
}

TEST_F(PackageObjectTest, DataDirectoryFromConfiguration) {
  // Without a usable value the installation's directory is used, never the
  // working directory.
  const std::string installed = "/installed/data";
  struct Case {
    std::string config;
    std::string expected;
  };
  // A trailing "/" is added only when missing, and spaces and CR around the value are dropped. An
  // empty value, a missing key, another section or binary junk all fall back to the installed
  // directory.
  const Case cases[] = {
      {"[Directories]\ndata=/opt/vel\n", "/opt/vel/"},
      {"[Directories]\ndata=/opt/vel/\n", "/opt/vel/"},
      {"[Directories]\r\ndata = /opt/vel \r\n", "/opt/vel/"},
      {"[Directories]\ndata=\n", installed + "/"},
      {"[Directories]\nother=/x\n", installed + "/"},
      {"[Elsewhere]\ndata=/x\n", installed + "/"},
      {"\x01\x02 not an ini file \xFF", installed + "/"},
  };
  for (const Case& c : cases) {
    dir_.WriteConfig(c.config);
    TVelPackageObject manager(dir_.config(), installed);
    EXPECT_EQ(manager.GetDataDirectory(), c.expected) << c.config;
  }
  // Neither a missing file nor a directory given as the configuration file is an error; both fall
  // back.
  TVelPackageObject missing(dir_.path() + "/absent.conf", installed);
  EXPECT_EQ(missing.GetDataDirectory(), installed + "/");
  TVelPackageObject unreadable(dir_.path(), installed);  // a directory
  EXPECT_EQ(unreadable.GetDataDirectory(), installed + "/");

  missing.SetDataDirectory("/a/b");
  EXPECT_EQ(missing.GetDataDirectory(), "/a/b/");
  missing.SetDataDirectory("/a/b/");
  EXPECT_EQ(missing.GetDataDirectory(), "/a/b/");
}

TEST_F(PackageObjectTest, WorkingDirectoryIsNeverSearched) {
  // A package planted in the working directory must not be loaded when the
  // configuration is missing: the installation's directory is used instead.
  dir_.Add(FIXTURE_V1, "SERV0001.lbd");
  TestPackageDir installed;
  const std::filesystem::path old_cwd = std::filesystem::current_path();
  // The working directory holds a real fixture package, so a search there would load it and return
  // 0. It is restored before the text checks, so later tests start from the old directory.
  std::filesystem::current_path(dir_.path());
  TVelPackageObject manager(dir_.path() + "/absent.conf", installed.path());
  EXPECT_EQ(manager.GetDataDirectory(), installed.path() + "/");
  EXPECT_EQ(manager.GetNewestFileName(), "");
  EXPECT_EQ(manager.Activate(""), kPackageSourceError);
  EXPECT_EQ(manager.GetVelClassByName("VelTestObject"), nullptr);
  std::filesystem::current_path(old_cwd);
  // The last error carries both the setup problem with the missing configuration file and the
  // directory that was searched.
  const std::string error = manager.GetLastError();
  EXPECT_NE(error.find("absent.conf\" fehlt"), std::string::npos) << error;
  EXPECT_NE(error.find(installed.path()), std::string::npos) << error;

  // The same manager now finds the package, so the installed directory is searched again on each
  // Activate and not only at construction.
  installed.Add(FIXTURE_V1, "SERV0002.lbd");
  EXPECT_EQ(manager.Activate(""), kPackageOk) << manager.GetLastError();
}

TEST_F(PackageObjectTest, ErrorMessages) {
  TVelPackageObject manager(dir_.config());
  EXPECT_EQ(manager.GetErrorMessage(0), "Ok");
  EXPECT_EQ(manager.GetErrorMessage(3), "Quelldatei kann nicht ge\xF6" "ffnet werden");
  EXPECT_EQ(manager.GetErrorMessage(5), "Zieldatei kann nicht geschrieben werden");
  EXPECT_EQ(manager.GetErrorMessage(13), "Datei ist fehlerhaft");
  EXPECT_EQ(manager.GetErrorMessage(14),
            "Datei ist fehlerhaft; alte Datei ist verschwunden");
  // Any code outside 0, 3, 5, 13 and 14, negative ones included, gets the generic text with its
  // number.
  EXPECT_EQ(manager.GetErrorMessage(42), "Unbekannter Fehlercode Nr. 42");
  EXPECT_EQ(manager.GetErrorMessage(-1), "Unbekannter Fehlercode Nr. -1");
}

TEST_F(PackageObjectTest, ActivateWithoutPackage) {
  TVelPackageObject manager(dir_.config());
  TestFixtureProxy proxy(&manager);
  // The last error stays empty until the first Activate.
  EXPECT_EQ(manager.GetLastError(), "");
  // With no package file at all the result is 3, not 14: there was nothing to load, so nothing
  // failed.
  EXPECT_EQ(manager.Activate(""), kPackageSourceError);
  const std::string error = manager.GetLastError();
  EXPECT_EQ(error.rfind("Keine Datei verf\xFC" "gbar.", 0), 0u) << error;
  EXPECT_NE(error.find(dir_.path()), std::string::npos) << error;
  EXPECT_EQ(manager.GetCurrentFileName(), "");
  // The proxy has no class to bind to, so its call answers kNoObject.
  EXPECT_EQ(proxy.TestBlzKto("a", "b"), kNoObject);
}

TEST_F(PackageObjectTest, ActivateLoadsAndRegisters) {
  dir_.Add(FIXTURE_V1, "SERV0001.lbd");
  TVelPackageObject manager(dir_.config());
  EXPECT_EQ(manager.Activate(""), kPackageOk);
  // Success stores the same text GetErrorMessage(0) gives.
  EXPECT_EQ(manager.GetLastError(), "Ok");
  EXPECT_EQ(manager.GetCurrentFileName(), "SERV0001.lbd");
  const TVelBaseObjectClass* velclass = manager.GetVelClassByName("VelTestObject");
  ASSERT_NE(velclass, nullptr);
  EXPECT_EQ(manager.GetVelClassByName("veltestobject"), velclass);
  EXPECT_EQ(manager.GetVelClassByName("VELTESTOBJECT"), velclass);
  // The lookup ignores case but not length.
  EXPECT_EQ(manager.GetVelClassByName("VelTestObjectX"), nullptr);
  EXPECT_EQ(velclass->GetVersion(), "fixture 1");
}

TEST_F(PackageObjectTest, BadPackageWhileLoadedRestoresThePrevious) {
  dir_.Add(FIXTURE_V1, "SERV0001.lbd");
  dir_.AddText("SERV0002.lbd", "this is not a shared library");
  dir_.Add(FIXTURE_BROKEN, "SERV0003.lbd");
  dir_.Add(FIXTURE_NO_ENTRY, "SERV0004.lbd");
  TVelPackageObject manager(dir_.config());
  ASSERT_EQ(manager.Activate("SERV0001.lbd"), kPackageOk);
  TestFixtureProxy proxy(&manager);
  EXPECT_EQ(proxy.Count(), "1");

  struct Case {
    std::string file;
    std::string reason_part;
  };
  // The four ways a new package is refused: not a library, an initialisation that reports failure
  // (its reason reaches the last error), a library without the entry points, and a file that does
  // not exist.
  const Case cases[] = {
      {"SERV0002.lbd", "SERV0002.lbd"},
      {"SERV0003.lbd", "fixture refuses to start"},
      {"SERV0004.lbd", "SERV0004.lbd"},
      {"SERV9999.lbd", "SERV9999.lbd"},  // missing file
  };
  // Starts at 1 to match the call made before the loop; each case adds one call.
  int count = 1;
  for (const Case& c : cases) {
    EXPECT_EQ(manager.Activate(c.file), kPackageDamaged) << c.file;
    EXPECT_NE(manager.GetLastError().find(c.reason_part), std::string::npos)
        << manager.GetLastError();
    EXPECT_EQ(manager.GetCurrentFileName(), "SERV0001.lbd");
    // The proxy keeps working and keeps its state.
    EXPECT_EQ(proxy.Count(), std::to_string(++count)) << c.file;
    EXPECT_EQ(proxy.GetVersion(), "fixture 1");
  }
}

TEST_F(PackageObjectTest, BothFailingLeavesProxiesUnboundUntilLaterActivate) {
  dir_.Add(FIXTURE_V1, "SERV0001.lbd");
  dir_.AddText("SERV0002.lbd", "garbage");
  TVelPackageObject manager(dir_.config());
  ASSERT_EQ(manager.Activate("SERV0001.lbd"), kPackageOk);
  TestFixtureProxy proxy(&manager);
  EXPECT_EQ(proxy.Count(), "1");
  // The previous package disappears before the next activation.
  dir_.Remove("SERV0001.lbd");
  EXPECT_EQ(manager.Activate("SERV0002.lbd"), kPackageLost);
  const std::string error = manager.GetLastError();
  // Both reasons are joined, the new one first and the old one after the " / " part; the old part
  // names the vanished file.
  EXPECT_EQ(error.rfind("Neues Laden fehlgeschlagen wegen: ", 0), 0u) << error;
  EXPECT_NE(error.find("SERV0002.lbd"), std::string::npos);
  EXPECT_NE(error.find(" / Altes Laden fehlgeschlagen wegen: "), std::string::npos);
  EXPECT_NE(error.find("SERV0001.lbd", error.find(" / Altes")), std::string::npos);
  EXPECT_EQ(manager.GetCurrentFileName(), "");
  EXPECT_EQ(manager.GetVelClassByName("VelTestObject"), nullptr);
  EXPECT_EQ(proxy.TestBlzKto("a", "b"), kNoObject);
  EXPECT_EQ(proxy.Count(), kNoObjectText);

  // A later activation binds the proxy again, with default state.
  dir_.Add(FIXTURE_V2, "SERV0003.lbd");
  EXPECT_EQ(manager.Activate(""), kPackageOk);
  EXPECT_EQ(proxy.TestBlzKto("a", "b"), 2002);
  EXPECT_EQ(proxy.Count(), "1");
}

TEST_F(PackageObjectTest, FailingFirstActivationGives14) {
  dir_.AddText("SERV0001.lbd", "garbage");
  TVelPackageObject manager(dir_.config());
  // With nothing loaded before, a failed first load is 14, not 13, since there is no previous
  // package to fall back to.
  EXPECT_EQ(manager.Activate(""), kPackageLost);
  EXPECT_EQ(manager.GetLastError().rfind("Neues Laden fehlgeschlagen wegen: ", 0), 0u);
}

// Copies the first `length` bytes of `source` into the directory as `name`.
void AddCut(const TestPackageDir& dir, const std::string& source,
            const std::string& name, size_t length) {
  std::ifstream in(source, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)),
                    std::istreambuf_iterator<char>());
  // The length must be shorter than the source, or the copy would be a complete library.
  ASSERT_LT(length, bytes.size());
  dir.AddText(name, bytes.substr(0, length));
}

// A cut copy of a package used to kill the process with SIGBUS inside the
// loader; it is refused as a package that does not load.
TEST_F(PackageObjectTest, CutPackageIsRefusedAndThePreviousStays) {
  const size_t size = std::filesystem::file_size(FIXTURE_V2);
  // Cuts near the start, in the middle and one byte short of the end. Each writes over SERV0002 in
  // place.
  const size_t cuts[] = {4096, size / 2, size - 1};
  dir_.Add(FIXTURE_V1, "SERV0001.lbd");
  TVelPackageObject manager(dir_.config());
  ASSERT_EQ(manager.Activate("SERV0001.lbd"), kPackageOk);
  TestFixtureProxy proxy(&manager);
  for (size_t cut : cuts) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    AddCut(dir_, FIXTURE_V2, "SERV0002.lbd", cut);
    EXPECT_EQ(manager.Activate("SERV0002.lbd"), kPackageDamaged);
    EXPECT_NE(manager.GetLastError().find("SERV0002.lbd: "), std::string::npos)
        << manager.GetLastError();
    EXPECT_EQ(manager.GetCurrentFileName(), "SERV0001.lbd");
    EXPECT_EQ(proxy.GetVersion(), "fixture 1");
  }
}

TEST_F(PackageObjectTest, CutNewestPackageGivesWayToTheOneBefore) {
  const size_t size = std::filesystem::file_size(FIXTURE_V2);
  dir_.Add(FIXTURE_V1, "SERV0001.lbd");
  AddCut(dir_, FIXTURE_V2, "SERV0002.lbd", size / 2);
  {
    TVelPackageObject manager(dir_.config());
    TestFixtureProxy proxy(&manager);
    // An empty name skips the cut newest file and takes the next one that passes the check, giving
    // 0 rather than 13.
    EXPECT_EQ(manager.Activate(""), kPackageOk);
    EXPECT_EQ(manager.GetCurrentFileName(), "SERV0001.lbd");
    EXPECT_EQ(proxy.GetVersion(), "fixture 1");
  }
  // With no sound package at all nothing is loaded and the reason is told.
  dir_.Remove("SERV0001.lbd");
  TVelPackageObject manager(dir_.config());
  // With only the cut file left there is nothing to fall back to; the reason gives the full path
  // of the refused file.
  EXPECT_EQ(manager.Activate(""), kPackageLost);
  const std::string error = manager.GetLastError();
  EXPECT_EQ(error.rfind("Neues Laden fehlgeschlagen wegen: " + dir_.path() +
                            "/SERV0002.lbd: ",
                        0),
            0u)
      << error;
  EXPECT_NE(error.find("abgeschnitten"), std::string::npos) << error;
  EXPECT_EQ(manager.GetCurrentFileName(), "");
}

// A name that is no file must not unload the package: here the loaded
// package's file is gone, so unloading it would lose it for good.
TEST_F(PackageObjectTest, MissingFileLeavesTheLoadedPackageAlone) {
  dir_.Add(FIXTURE_V1, "SERV0001.lbd");
  std::filesystem::create_directory(dir_.path() + "/SERV0003.lbd");
  TVelPackageObject manager(dir_.config());
  ASSERT_EQ(manager.Activate("SERV0001.lbd"), kPackageOk);
  TestFixtureProxy proxy(&manager);
  // Removing the loaded package's file means that unloading it could not be undone.
  dir_.Remove("SERV0001.lbd");
  // Both a name with no file and a name that is a directory must be refused before the loaded
  // package is touched.
  for (const char* name : {"MISSING.lbd", "SERV0003.lbd"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(manager.Activate(name), kPackageDamaged);
    EXPECT_NE(manager.GetLastError().find(name), std::string::npos)
        << manager.GetLastError();
    EXPECT_EQ(manager.GetCurrentFileName(), "SERV0001.lbd");
    EXPECT_EQ(proxy.GetVersion(), "fixture 1");
  }
  TVelPackageObject fresh(dir_.config());
  // A manager with nothing loaded has no package to keep, so the same refusal is 14.
  EXPECT_EQ(fresh.Activate("MISSING.lbd"), kPackageLost);
  EXPECT_EQ(fresh.GetLastError().rfind("Neues Laden fehlgeschlagen wegen: ", 0), 0u);
}

// A package file replaced under the active name (a rebuilt package) is
// loaded anew by the next Activate of that name, not answered by the code
// still mapped from the old file.
TEST_F(PackageObjectTest, ReplacedFileOfTheActiveNameIsLoadedAnew) {
  dir_.Add(FIXTURE_V1, "SERV0001.lbd");
  TVelPackageObject manager(dir_.config());
  ASSERT_EQ(manager.Activate("SERV0001.lbd"), kPackageOk);
  TestFixtureProxy proxy(&manager);
  EXPECT_EQ(proxy.GetVersion(), "fixture 1");
  // The same file again: still the same package.
  ASSERT_EQ(manager.Activate("SERV0001.lbd"), kPackageOk);
  EXPECT_EQ(proxy.GetVersion(), "fixture 1");
  // Replaced by renaming, as an installation does, twice over.
  for (const char* fixture : {FIXTURE_V2, FIXTURE_V1, FIXTURE_V2}) {
    SCOPED_TRACE(fixture);
    dir_.Add(fixture, ".incoming");
    std::filesystem::rename(dir_.path() + "/.incoming", dir_.path() + "/SERV0001.lbd");
    ASSERT_EQ(manager.Activate("SERV0001.lbd"), kPackageOk) << manager.GetLastError();
    EXPECT_EQ(manager.GetCurrentFileName(), "SERV0001.lbd");
    EXPECT_EQ(proxy.GetVersion(),
              std::string(fixture) == FIXTURE_V1 ? "fixture 1" : "fixture 2");
  }
}

TEST_F(PackageObjectTest, RegistryKeepsDuplicatesInOrder) {
  TVelPackageObject manager(dir_.config());
  TVelBaseObjectClass first;
  TVelBaseObjectClass second;
  // Names are not unique: both entries are kept in order, and a lookup in any case returns the
  // first.
  manager.RegisterVelClass("VelCheckObject", &first);
  manager.RegisterVelClass("VELCHECKOBJECT", &second);
  EXPECT_EQ(manager.GetVelClassByName("velcheckobject"), &first);
  // Unregistering removes only the first match, ignoring case, so the second entry becomes
  // visible.
  manager.UnregisterVelClass("velCheckObject");
  EXPECT_EQ(manager.GetVelClassByName("VelCheckObject"), &second);
  manager.UnregisterVelClass("VelCheckObject");
  EXPECT_EQ(manager.GetVelClassByName("VelCheckObject"), nullptr);
  manager.UnregisterVelClass("VelCheckObject");  // nothing left: no effect
}

TEST_F(PackageObjectTest, ProxyListAddRemove) {
  // The manager is made before the package file exists; Activate searches the directory when it
  // runs.
  TVelPackageObject manager(dir_.config());
  dir_.Add(FIXTURE_V1, "SERV0001.lbd");
  {
    TestFixtureProxy a(&manager);
    TestFixtureProxy b(&manager);
    // Proxies made before any package is loaded are bound by the first Activate.
    EXPECT_EQ(manager.Activate(""), kPackageOk);
    EXPECT_EQ(a.Count(), "1");
    EXPECT_EQ(b.Count(), "1");
  }
  // Destroyed proxies left the list: a further activation must not touch
  // them.
  EXPECT_EQ(manager.Activate(""), kPackageOk);
  manager.RemoveProxyObject(nullptr);  // absent: no effect
}

}  // namespace
}  // namespace vel
