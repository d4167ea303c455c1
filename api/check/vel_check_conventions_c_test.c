/* libVelCheck from plain C against the test-only fixture package, whose
 * service echoes its arguments: NULL arguments read as empty texts, results
 * are cut at 254 characters, every string export keeps its own buffer, and
 * the extended version text is formatted field by field. */
#include "VelCheck.h"
#include "api/c_test_expect.h"

int main(void) {
  const char* long_name;
  const char* name;
  const char* name27;
  const char* bic1;
  const char* bic2;

  /* The fixture answers 1000 (its version) plus the lengths of both texts. */
  ExpectInt(VelCheckTestBlzKto("12345678", "12"), 1010,
            "VelCheckTestBlzKto(\"12345678\", \"12\")");
  ExpectInt(VelCheckTestBlzKto("12345678", NULL), 1008,
            "VelCheckTestBlzKto(\"12345678\", NULL)");
  ExpectInt(VelCheckTestBlzKto(NULL, NULL), 1000,
            "VelCheckTestBlzKto(NULL, NULL)");
  ExpectInt(VelCheckTestBlzKto("", ""), 1000, "VelCheckTestBlzKto(\"\", \"\")");

  /* A 300-character answer is cut to 254 characters. */
  long_name = VelCheckGetBankName58("ab");
  ExpectInt(strlen(long_name), 254, "strlen(long_name)");
  ExpectTrue(long_name[0] == 'a' && long_name[253] == 'b',
             "long_name[0] == 'a' && long_name[253] == 'b'");

  /* GetBankName and GetBankName27 answer alike from different buffers. */
  name = VelCheckGetBankName("10000000");
  name27 = VelCheckGetBankName27("10000000");
  ExpectText(name, "N:10000000", "name");
  ExpectText(name27, "N:10000000", "name27");
  ExpectTrue(name != name27, "name != name27");
  name27 = VelCheckGetBankName27("20000000");
  ExpectText(name, "N:10000000", "name");
  ExpectText(name27, "N:20000000", "name27");
  ExpectText(VelCheckGetBankName(NULL), "N:", "VelCheckGetBankName(NULL)");

  /* The same export reuses its buffer. */
  bic1 = VelCheckGetBic("A");
  bic2 = VelCheckGetBic("B");
  ExpectTrue(bic1 == bic2, "bic1 == bic2");
  ExpectText(bic2, "B/1", "bic2");

  ExpectText(VelCheckGetVersion(), "fixture 1", "VelCheckGetVersion()");
  ExpectText(VelCheckGetVersionExtended(),
             "Fixture~2013~3~1~09.09.13~08.12.13~True~False~~",
             "VelCheckGetVersionExtended()");
  /* The fixture's version record leaves the method edition unstated. */
  ExpectInt(VelCheckGetMethodEdition(), 0, "VelCheckGetMethodEdition()");
  ExpectText(VelCheckGetErrorMessage(-5),
             "Es ist der unbekannte Fehler Nr. -5 aufgetreten.",
             "VelCheckGetErrorMessage(-5)");

  /* The instance counts across exports of the same library. */
  ExpectText(VelCheckGetFirstBank(), "1", "VelCheckGetFirstBank()");
  ExpectText(VelCheckGetFirstBank(), "2", "VelCheckGetFirstBank()");
  ExpectText(VelCheckGetNextBank(), "2@1", "VelCheckGetNextBank()");

  /* Slots the fixture does not implement fail inside the library. */
  ExpectInt(VelCheckGetRule("10000000"), -998, "VelCheckGetRule(\"10000000\")");
  ExpectText(VelCheckGetIban("10000000", "1", 1), "-998",
             "VelCheckGetIban(\"10000000\", \"1\", 1)");
  ExpectText(VelCheckGetLastError(),
             "Keine weiteren Informationen verf\xFCgbar.",
             "VelCheckGetLastError()");
  return CTestResult();
}
