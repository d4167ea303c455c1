/*
 * Exercises the statement service only through its base interfaces. The import answers -1 for any
 * arguments, and the last error stays empty. Every published result code maps to its German text,
 * and any other code is named by its number. A frozen instance writes nothing and thaws into a
 * usable TVelReadObject.
 */
#include "objects/read/read_object.h"

#include <climits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "base/stream.h"

namespace vel {
namespace {

class ReadObjectTest : public ::testing::Test {
 protected:
  // Used only through the base classes, as a proxy does.
  std::unique_ptr<TVelBaseObjectClass> class_ = MakeReadObjectClass();
  // Declared after class_ because members initialise in declaration order; class_ must exist
  // before Create is called on it.
  std::unique_ptr<TVelBaseObject> object_ = class_->Create();
};

TEST_F(ReadObjectTest, ReadMt940AlwaysAnswersNotAvailable) {
  struct Args {
    Integer mode;
    const char* texts[5];
    Integer flags;
  };
  // The cases cover empty texts, connection-like data, the extreme Integer values and non-ASCII
  // bytes, so no argument can change the answer.
  const Args cases[] = {
      {0, {"", "", "", "", ""}, 0},
      {1, {"/tmp/auszug.sta", "Provider=x", "user", "secret", "table"}, 1},
      {INT32_MIN, {"/nonexistent/dir/file", "", "", "", ""}, INT32_MAX},
      {-1, {"\xFF\xFE", "a;b", "", "", ""}, -1},
  };
  for (const Args& c : cases) {
    EXPECT_EQ(object_->ReadMt940(c.mode, c.texts[0], c.texts[1], c.texts[2],
                                 c.texts[3], c.texts[4], c.flags),
              -1);
    // Checked after every call: the import leaves the detail text empty whatever it was given.
    EXPECT_EQ(object_->GetLastError(), "");
  }
}

TEST_F(ReadObjectTest, LastErrorIsEmptyNotTheBaseText) {
  EXPECT_EQ(object_->GetLastError(), "");
  EXPECT_NE(object_->GetLastError(), kNoFurtherInformation);
}

TEST_F(ReadObjectTest, ErrorTextsOfEveryPublishedCode) {
  const std::pair<Integer, std::string> cases[] = {
      {-1, "Datenbankfunktionen sind unter Linux noch nicht implementiert!"},
      {0, "Ok"},
      {1, "Unbekannter Datenbanktyp"},
      {2, "ADO scheint nicht installiert zu sein"},
      {3, "Datenbank kann nicht ge\xF6" "ffnet werden"},
      {4, "Kontoauszugsdatei kann nicht ge\xF6" "ffnet werden"},
      {5, "Fehler beim Datenbankschreiben des Auszugs"},
      {6, "Fehler beim Datenbankschreiben der Ums\xE4tze"},
  };
  for (const auto& [code, text] : cases) {
    EXPECT_EQ(class_->GetErrorMessage(code), text) << code;
  }
  // Latin-1, one byte per umlaut.
  EXPECT_EQ(class_->GetErrorMessage(3).size(), 36u);
}

TEST_F(ReadObjectTest, UnknownCodesNameTheCode) {
  const std::pair<Integer, std::string> cases[] = {
      {7, "Unbekannter Fehlercode Nr. 7"},
      {-2, "Unbekannter Fehlercode Nr. -2"},
      {-999, "Unbekannter Fehlercode Nr. -999"},
      {INT32_MAX, "Unbekannter Fehlercode Nr. 2147483647"},
      {INT32_MIN, "Unbekannter Fehlercode Nr. -2147483648"},
  };
  // INT32_MIN is included because its text needs the minus sign and all ten digits.
  for (const auto& [code, text] : cases) {
    EXPECT_EQ(class_->GetErrorMessage(code), text) << code;
  }
}

TEST_F(ReadObjectTest, ThawMakesAFreshReadObject) {
  TMemoryStream frozen;
  object_->Freeze(frozen);
  // The read object has nothing to save, so Freeze writes zero bytes.
  EXPECT_EQ(frozen.Size(), 0);
  // Rewinds the stream so that Thaw reads from the position where Freeze began writing.
  frozen.Seek(0);
  std::unique_ptr<TVelBaseObject> thawed = class_->Thaw(frozen);
  // dynamic_cast checks the concrete type, so a base object of any other class fails here.
  ASSERT_NE(dynamic_cast<TVelReadObject*>(thawed.get()), nullptr);
  EXPECT_EQ(thawed->ReadMt940(0, "", "", "", "", "", 0), -1);
}

}  // namespace
}  // namespace vel
