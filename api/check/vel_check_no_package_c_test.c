/* libVelCheck from plain C with a data directory that holds no package:
 * every service export answers -999 / "-999"; the two exports that need no
 * service answer normally. */
#include "VelCheck.h"

#include "api/c_test_expect.h"

int main(void) {
  const char* last_error_before;
  /* Init needs no service, so it answers 0 even though the directory holds no package. */
  ExpectInt(VelCheckInit(), 0, "VelCheckInit()");
  last_error_before = VelCheckGetLastError();
  ExpectText(last_error_before, "Keine weiteren Informationen verf\xFCgbar.",
             "last_error_before");

  ExpectInt(VelCheckTestBlzKto("10000000", "1234567890"), -999,
            "VelCheckTestBlzKto(\"10000000\", \"1234567890\")");
  /* NULL arguments must get the same -999 as valid ones, with no crash on the missing strings. */
  ExpectInt(VelCheckTestBlzKto(NULL, NULL), -999,
            "VelCheckTestBlzKto(NULL, NULL)");
  ExpectInt(VelCheckGetRule("10000000"), -999, "VelCheckGetRule(\"10000000\")");
  ExpectInt(VelCheckGetMethodEdition(), -999, "VelCheckGetMethodEdition()");
  ExpectInt(VelCheckTestIban("DE89370400440532013000"), -999,
            "VelCheckTestIban(\"DE89370400440532013000\")");
  ExpectInt(VelCheckTestCC("4111111111111111"), -999,
            "VelCheckTestCC(\"4111111111111111\")");
  /* String exports answer the text "-999", never a null pointer. */
  ExpectText(VelCheckGetBic("10000000"), "-999",
             "VelCheckGetBic(\"10000000\")");
  ExpectText(VelCheckGetErrorMessage(0), "-999", "VelCheckGetErrorMessage(0)");
  ExpectText(VelCheckGetVersion(), "-999", "VelCheckGetVersion()");
  ExpectText(VelCheckGetVersionExtended(), "-999",
             "VelCheckGetVersionExtended()");
  ExpectText(VelCheckGetIban("10000000", "1", 1), "-999",
             "VelCheckGetIban(\"10000000\", \"1\", 1)");
  ExpectText(VelCheckGetBankName58("10000000"), "-999",
             "VelCheckGetBankName58(\"10000000\")");
  ExpectText(VelCheckGetBankName20("10000000"), "-999",
             "VelCheckGetBankName20(\"10000000\")");
  ExpectText(VelCheckGetBankName27("10000000"), "-999",
             "VelCheckGetBankName27(\"10000000\")");
  ExpectText(VelCheckGetBankName(NULL), "-999", "VelCheckGetBankName(NULL)");
  ExpectText(VelCheckGetBankPlz("10000000"), "-999",
             "VelCheckGetBankPlz(\"10000000\")");
  ExpectText(VelCheckGetBankOrt("10000000"), "-999",
             "VelCheckGetBankOrt(\"10000000\")");
  /* The iteration exports also answer -999, and GetNextBank needs no earlier successful
     GetFirstBank. */
  ExpectText(VelCheckGetFirstBank(), "-999", "VelCheckGetFirstBank()");
  ExpectText(VelCheckGetNextBank(), "-999", "VelCheckGetNextBank()");
  ExpectText(VelCheckGetFirstMatch("Sparkasse", 0), "-999",
             "VelCheckGetFirstMatch(\"Sparkasse\", 0)");
  ExpectText(VelCheckGetNextMatch(), "-999", "VelCheckGetNextMatch()");

  /* The fixed text is the same after failing calls. */
  ExpectText(VelCheckGetLastError(),
             "Keine weiteren Informationen verf\xFCgbar.",
             "VelCheckGetLastError()");
  /* Pointer equality: the failing calls above must leave the last-error buffer where it was. */
  ExpectTrue(VelCheckGetLastError() == last_error_before,
             "VelCheckGetLastError() == last_error_before");
  /* The exit status is whatever CTestResult reports over all the Expect calls above. */
  return CTestResult();
}
