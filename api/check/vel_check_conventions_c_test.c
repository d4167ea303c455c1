/* libVelCheck from plain C against the test-only fixture package, whose
 * service echoes its arguments: NULL arguments read as empty texts, results
 * are cut at 254 characters, every string export keeps its own buffer, and
 * the extended version text is formatted field by field. */
#include "VelCheck.h"

#include "c_test.h"

int main(void) {
  const char* long_name;
  const char* name;
  const char* name27;
  const char* bic1;
  const char* bic2;

  /* The fixture answers 1000 (its version) plus the lengths of both texts. */
  EXPECT_INT(VelCheckTestBlzKto("12345678", "12"), 1010);
  EXPECT_INT(VelCheckTestBlzKto("12345678", NULL), 1008);
  EXPECT_INT(VelCheckTestBlzKto(NULL, NULL), 1000);
  EXPECT_INT(VelCheckTestBlzKto("", ""), 1000);

  /* A 300-character answer is cut to 254 characters. */
  long_name = VelCheckGetBankName58("ab");
  EXPECT_INT(strlen(long_name), 254);
  EXPECT_TRUE(long_name[0] == 'a' && long_name[253] == 'b');

  /* GetBankName and GetBankName27 answer alike from different buffers. */
  name = VelCheckGetBankName("10000000");
  name27 = VelCheckGetBankName27("10000000");
  EXPECT_STR(name, "N:10000000");
  EXPECT_STR(name27, "N:10000000");
  EXPECT_TRUE(name != name27);
  name27 = VelCheckGetBankName27("20000000");
  EXPECT_STR(name, "N:10000000");
  EXPECT_STR(name27, "N:20000000");
  EXPECT_STR(VelCheckGetBankName(NULL), "N:");

  /* The same export reuses its buffer. */
  bic1 = VelCheckGetBic("A");
  bic2 = VelCheckGetBic("B");
  EXPECT_TRUE(bic1 == bic2);
  EXPECT_STR(bic2, "B/1");

  EXPECT_STR(VelCheckGetVersion(), "fixture 1");
  EXPECT_STR(VelCheckGetVersionExtended(),
             "Fixture~2013~3~1~09.09.13~08.12.13~True~False~~");
  EXPECT_STR(VelCheckGetErrorMessage(-5),
             "Es ist der unbekannte Fehler Nr. -5 aufgetreten.");

  /* The instance counts across exports of the same library. */
  EXPECT_STR(VelCheckGetFirstBank(), "1");
  EXPECT_STR(VelCheckGetFirstBank(), "2");
  EXPECT_STR(VelCheckGetNextBank(), "2@1");

  /* Slots the fixture does not implement fail inside the library. */
  EXPECT_INT(VelCheckGetRule("10000000"), -998);
  EXPECT_STR(VelCheckGetIban("10000000", "1", 1), "-998");
  EXPECT_STR(VelCheckGetLastError(), "Keine weiteren Informationen verf\xFCgbar.");
  return C_TEST_RESULT();
}
