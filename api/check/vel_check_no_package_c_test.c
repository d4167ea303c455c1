/* libVelCheck from plain C with a data directory that holds no package:
 * every service export answers -999 / "-999"; the two exports that need no
 * service answer normally. */
#include "VelCheck.h"

#include "c_test.h"

int main(void) {
  const char* last_error_before;
  EXPECT_INT(VelCheckInit(), 0);
  last_error_before = VelCheckGetLastError();
  EXPECT_STR(last_error_before, "Keine weiteren Informationen verf\xFCgbar.");

  EXPECT_INT(VelCheckTestBlzKto("10000000", "1234567890"), -999);
  EXPECT_INT(VelCheckTestBlzKto(NULL, NULL), -999);
  EXPECT_INT(VelCheckGetRule("10000000"), -999);
  EXPECT_INT(VelCheckTestIban("DE89370400440532013000"), -999);
  EXPECT_INT(VelCheckTestCC("4111111111111111"), -999);
  EXPECT_STR(VelCheckGetBic("10000000"), "-999");
  EXPECT_STR(VelCheckGetErrorMessage(0), "-999");
  EXPECT_STR(VelCheckGetVersion(), "-999");
  EXPECT_STR(VelCheckGetVersionExtended(), "-999");
  EXPECT_STR(VelCheckGetIban("10000000", "1", 1), "-999");
  EXPECT_STR(VelCheckGetBankName58("10000000"), "-999");
  EXPECT_STR(VelCheckGetBankName20("10000000"), "-999");
  EXPECT_STR(VelCheckGetBankName27("10000000"), "-999");
  EXPECT_STR(VelCheckGetBankName(NULL), "-999");
  EXPECT_STR(VelCheckGetBankPlz("10000000"), "-999");
  EXPECT_STR(VelCheckGetBankOrt("10000000"), "-999");
  EXPECT_STR(VelCheckGetFirstBank(), "-999");
  EXPECT_STR(VelCheckGetNextBank(), "-999");
  EXPECT_STR(VelCheckGetFirstMatch("Sparkasse", 0), "-999");
  EXPECT_STR(VelCheckGetNextMatch(), "-999");

  /* The fixed text is the same after failing calls. */
  EXPECT_STR(VelCheckGetLastError(), "Keine weiteren Informationen verf\xFCgbar.");
  EXPECT_TRUE(VelCheckGetLastError() == last_error_before);
  return C_TEST_RESULT();
}
