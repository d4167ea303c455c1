/*
 * Pins the code table. InterpretsCodes runs each case through InterpretCode and ExitStatusFor and
 * checks every field of the result. NamesAreStable fixes the strings printed for verdicts and
 * notices, and which codes count as data errors.
 */
#include "tools/velcheck/result_codes.h"

#include <gtest/gtest.h>

namespace vel {
namespace {

TEST(ResultCodesTest, InterpretsCodes) {
  struct Case {
    int code;
    int base;
    DeletionNotice notice;
    Verdict verdict;
    // The exit status the tool gives for the verdict, as ExitStatusFor maps it.
    int exit_status;
  };
  using N = DeletionNotice;
  using V = Verdict;
  // The cases sit on both sides of each range edge (4 and 5, 21 and 22, -3 and -4). 150 keeps its
  // notice but is an error, since base 50 is no known code. 300 strips only 200 and leaves base
  // 100, which is also an error.
  const Case cases[] = {
      {0, 0, N::kNone, V::kValid, 0},
      {1, 1, N::kNone, V::kNoVerdict, 3},
      {3, 3, N::kNone, V::kNoVerdict, 3},
      {4, 4, N::kNone, V::kNoVerdict, 3},
      {5, 5, N::kNone, V::kError, 2},
      {11, 11, N::kNone, V::kInvalid, 1},
      {13, 13, N::kNone, V::kInvalid, 1},
      {21, 21, N::kNone, V::kInvalid, 1},
      {22, 22, N::kNone, V::kError, 2},
      {-1, -1, N::kNone, V::kInvalid, 1},
      {-2, -2, N::kNone, V::kInvalid, 1},
      {-3, -3, N::kNone, V::kInvalid, 1},
      {-4, -4, N::kNone, V::kError, 2},
      {100, 0, N::kNoSuccessor, V::kValid, 0},
      {103, 3, N::kNoSuccessor, V::kNoVerdict, 3},
      {113, 13, N::kNoSuccessor, V::kInvalid, 1},
      {200, 0, N::kSuccessor, V::kValid, 0},
      {213, 13, N::kSuccessor, V::kInvalid, 1},
      {150, 50, N::kNoSuccessor, V::kError, 2},
      {300, 100, N::kSuccessor, V::kError, 2},
      {-999, -999, N::kNone, V::kError, 2},
      {-998, -998, N::kNone, V::kError, 2},
  };
  for (const auto& c : cases) {
    const CodeMeaning meaning = InterpretCode(c.code);
    EXPECT_EQ(meaning.code, c.code);
    EXPECT_EQ(meaning.base_code, c.base) << c.code;
    EXPECT_EQ(meaning.notice, c.notice) << c.code;
    EXPECT_EQ(meaning.verdict, c.verdict) << c.code;
    // Across the table this fixes valid to 0, invalid to 1, error to 2 and no verdict to 3.
    EXPECT_EQ(ExitStatusFor(meaning.verdict), c.exit_status) << c.code;
  }
}

TEST(ResultCodesTest, NamesAreStable) {
  EXPECT_STREQ(VerdictName(Verdict::kValid), "valid");
  EXPECT_STREQ(VerdictName(Verdict::kNoVerdict), "no-verdict");
  EXPECT_STREQ(VerdictName(Verdict::kInvalid), "invalid");
  EXPECT_STREQ(VerdictName(Verdict::kError), "error");
  EXPECT_STREQ(DeletionNoticeName(DeletionNotice::kNone), "none");
  EXPECT_STREQ(DeletionNoticeName(DeletionNotice::kNoSuccessor), "no-successor");
  EXPECT_STREQ(DeletionNoticeName(DeletionNotice::kSuccessor), "successor");
  // Only the two data-error codes qualify; -1 is an ordinary invalid result.
  EXPECT_TRUE(IsDataErrorCode(-999));
  EXPECT_TRUE(IsDataErrorCode(-998));
  EXPECT_FALSE(IsDataErrorCode(-1));
}

}  // namespace
}  // namespace vel
