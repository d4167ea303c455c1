// Test data shared by the IBAN rule tests and the test of the C library:
// for the release of 2013-09-09, at least one case for every IBAN rule the
// release uses, with the bank code and account number the IBAN must carry
// and the BIC, or the expected error text.
#ifndef VEL_OBJECTS_IBAN_IBAN_RULE_CASES_H_
#define VEL_OBJECTS_IBAN_IBAN_RULE_CASES_H_

namespace vel {

// One expected outcome of GetIban for a bank code and account. RulesEndToEnd first checks that the
// bank carries `rule`. It then calls GetIban with the bank code plus "*" and compares the result
// either with the error text in `bic`, or with ReferenceGermanIban(iban_bank_code, iban_account)
// followed by "~" and `bic`. For the rule 9 row 68351976 / 1116123454, the expected text is the
// IBAN of 68351557 / 3047123454 followed by "~SOLADES1SFH". EveryRuleOfTheReleaseHasACase reads
// only `rule`, so each rule number a bank uses needs at least one row.
struct RuleCase {
  // Compared with the IbanRule of the bank's record before GetIban runs, so a changed release
  // fails with "release data changed" instead of an unexplained result. Several rows may share one
  // rule, and rows need not follow rule order: rule 1 rows also appear among the rule 5 rows.
  int rule;                  // IBAN rule the bank carries in the release
  // Eight digits without the trailing "*". The test appends the "*", which makes GetIban apply the
  // rule. The same text without "*" is the key IbanRuleOf looks up, and a code missing from the
  // directory yields -1 there and fails the rule check. It names the bank the caller asks about,
  // which the rule may replace.
  const char* bank_code;
  // The account as a caller would pass it. It may be shorter than ten digits, since Convert
  // zero-pads it (the rule 2 row "500" expects 0000000500). It may also be longer, to reach the
  // "*11" refusal of the rules that rewrite digit positions.
  const char* account;
  // Bank code the IBAN must contain after the rule. It differs from bank_code where the rule
  // replaces it: rule 8 turns 10020200 into 50020200, and rule 28 turns 25050299 into 25050180.
  // Empty in the error rows, where RulesEndToEnd does not read it.
  const char* iban_bank_code;  // what the IBAN must carry ...
  // Account the IBAN must contain, written out as all ten digits because ReferenceGermanIban joins
  // it to the bank code unchanged and pads nothing. It shows the rule's rewrite: rule 29 drops
  // digit 4 of 1230456789 to give 0123456789, and rule 41 replaces any account with 0000011404.
  // Empty in error rows.
  const char* iban_account;
  // Its first character selects the kind of row. A "*" makes it the expected error text, which
  // must then be the whole GetIban result with no IBAN in front: "*24 NS" for a refused
  // derivation, "*13" for a failed account test, "*11" for eleven digits. Otherwise it is the BIC
  // expected after "~", taken from the bank the successor links end at, as in the row of 13061088
  // that carries its successor's BIC.
  const char* bic;             // ... and the BIC, or the expected error text
  // Read only for the SCOPED_TRACE message, next to rule, bank code and account, so a failing row
  // can be told apart from the other rows of the same bank.
  const char* why;
};

// At least one case for every rule number the release uses (all of 0 to 54
// but 50, which only the synthetic release has).
inline constexpr RuleCase kRuleCases[] = {
    {0, "10010010", "1234572123", "10010010", "1234572123", "PBNKDEFF100", "standard"},
    {0, "13061088", "1234567897", "13061088", "1234567897", "GENODEF1HWI", "announced for deletion: BIC of the successor"},
    {0, "25960192", "1234567890", "", "", "*-1", "deleted bank: unknown to the account test"},
    {0, "15061658", "1234567890", "", "", "*-1", "deleted bank without successor"},
    {1, "10010222", "1234578123", "", "", "*24 NS", "refused"},
    {2, "72020700", "860", "", "", "*24 NS", "digits 8-9 are 86"},
    {2, "72020700", "600", "", "", "*24 NS", "digit 8 is 6"},
    {2, "72020700", "500", "72020700", "0000000500", "AUGBDE77XXX", "standard"},
    {3, "51010800", "6161604670", "", "", "*24 NS", "the one refused account"},
    {3, "51010800", "6161604671", "51010800", "6161604671", "AARBDE5W108", "standard"},
    {4, "10050000", "135", "10050000", "0990021440", "BELADEBEXXX", "mapped"},
    {5, "10040000", "7878", "10040000", "0267878700", "COBADEFFXXX", "mapped, digit 4 is 4"},
    {5, "10040000", "0012345676", "10040000", "1234567600", "COBADEFFXXX", "only reading B valid"},
    {5, "10040000", "0012346300", "10040000", "0012346300", "COBADEFFXXX", "only reading A valid"},
    {5, "10040000", "0012346302", "10040000", "1234630200", "COBADEFFXXX", "both readings valid: B"},
    {5, "10040000", "0012345670", "", "", "*13", "neither reading valid"},
    {5, "10040000", "0", "", "", "*24 I5", "reading A has no digits"},
    {5, "20041111", "0012345676", "20041111", "1234567600", "COBADEHDXXX", "digits 4-6 are 411: record's BIC"},
    {5, "10080000", "0412346300", "10080000", "0412346300", "DRESDEFF100", "digit 4 is not 4: record's BIC"},
    {1, "50040033", "1234567890", "", "", "*24 NS", "refused"},
    {5, "10080900", "0998000000", "", "", "*24 NS", "099 8000000 at a listed bank"},
    {5, "10080900", "0999499999", "", "", "*24 NS", "099 9499999 at a listed bank"},
    {6, "70150000", "1111111", "70150000", "0020228888", "SSKMDEMMXXX", "mapped"},
    {7, "37050198", "111", "37050198", "0000001115", "COLSDE33XXX", "mapped"},
    {8, "10020200", "1234567123", "50020200", "1234567123", "BHFBDEFF500", "bank code and BIC"},
    {9, "68351976", "1116123454", "68351557", "3047123454", "SOLADES1SFH", "1116 becomes 3047"},
    {9, "68351976", "1234570123", "68351557", "1234570123", "SOLADES1SFH", "bank code only"},
    {9, "68351976", "11161234567", "", "", "*11", "11 digits are not rewritten"},
    {10, "50050201", "2000", "50050201", "0000222000", "HELADEF1822", "mapped at 50050201"},
    {10, "50050222", "1234572123", "50050201", "1234572123", "HELADEF1822", "50050222 becomes 50050201"},
    {11, "32050000", "1000", "32050000", "0008010001", "SPKRDE33XXX", "mapped"},
    {12, "50850049", "1234570123", "50050000", "1234570123", "HELADEFFXXX", "bank code and BIC"},
    {13, "40050000", "1234570123", "30050000", "1234570123", "WELADEDDXXX", "bank code and BIC"},
    {14, "10090603", "1234567123", "30060601", "1234567123", "DAAEDEDDXXX", "bank code and BIC"},
    {15, "37060193", "94", "37060193", "3008888018", "GENODED1PAX", "mapped"},
    {16, "37160087", "300000", "37160087", "0018128012", "GENODED1CGN", "mapped"},
    {17, "38060186", "100", "38060186", "2009090013", "GENODED1BRS", "mapped"},
    {18, "39060180", "556", "39060180", "0120440110", "GENODED1AAC", "mapped"},
    {18, "39060180", "5435435430", "39060180", "0543543543", "GENODED1AAC", "mapped"},
    {19, "50130100", "1234567123", "50120383", "1234567123", "DELBDE33XXX", "bank code and BIC"},
    {20, "10070000", "0012346300", "10070000", "0012346300", "DEUTDEBBXXX", "only reading A valid"},
    {20, "10070000", "0000123455", "10070000", "0012345500", "DEUTDEBBXXX", "0000 moves two places"},
    {20, "10070000", "0000001234", "", "", "*24 NS", "000000 refused"},
    {20, "50070010", "9999", "50070010", "0092777202", "DEUTDEFFXXX", "mapped at 50070010"},
    {20, "76026000", "1234567000", "", "", "*24 NS", "passes method 06, not 63"},
    {20, "76026000", "0012346300", "76026000", "0012346300", "NORSDE71XXX", "passes method 63"},
    {21, "35020030", "1234578123", "36020030", "1234578123", "NBAGDE3EXXX", "bank code and BIC"},
    {22, "43060967", "1111111", "43060967", "2222200000", "GENODEM1GLS", "mapped"},
    {23, "26590025", "700", "26590025", "1000700800", "GENODEF1OSV", "mapped"},
    {24, "36060295", "94", "36060295", "0000001694", "GENODED1BBE", "mapped"},
    {25, "60250184", "1234567899", "60050101", "1234567899", "SOLADEST600", "bank code, BIC of the new bank"},
    {26, "35060190", "55111", "35060190", "0000055111", "GENODED1DKD", "no account test"},
    {26, "35060190", "55112", "", "", "*13", "account test"},
    {27, "32060362", "3333", "32060362", "0000003333", "GENODED1HTK", "no account test"},
    {28, "25050299", "1234567890", "25050180", "1234567890", "SPKHDE2HXXX", "25050299 becomes 25050180"},
    {29, "51210800", "1230456789", "51210800", "0123456789", "SOGEDEFFXXX", "digit 4 removed"},
    {30, "13091054", "0001718190", "13091054", "0001718190", "GENODEF1HST", "listed: no account test"},
    {30, "13091054", "1234567897", "13091054", "1234567897", "GENODEF1HST", "account test"},
    {31, "10120760", "1234576123", "76420080", "1234576123", "HYVEDEMM065", "branch of prefix 123"},
    {31, "10120760", "0234567890", "", "", "*24 NS", "digit 1 is 0"},
    {31, "10120760", "9991234567", "", "", "*-1", "prefix 999 not in the branch table"},
    {32, "10020890", "0812345678", "", "", "*24 NS", "begins 08"},
    {32, "10020890", "1234576123", "76420080", "1234576123", "HYVEDEMM065", "branch of prefix 123"},
    {33, "70020270", "22222", "70020270", "5803435253", "HYVEDEMMXXX", "mapped, branch of prefix 580"},
    {34, "60020290", "500500500", "60020290", "4340111112", "HYVEDEMM473", "mapped, branch of prefix 434"},
    {34, "60020290", "0812345678", "", "", "*24 NS", "begins 08"},
    {35, "79020076", "9696", "79020076", "1490196966", "HYVEDEMM455", "mapped, branch of prefix 149"},
    {35, "79020076", "0812345678", "", "", "*24 NS", "begins 08"},
    {36, "20050000", "0000123463", "21050000", "0123463000", "HSHNDEHHXXX", "0000 accounts gain 000"},
    {36, "20050000", "1234567895", "21050000", "1234567895", "HSHNDEHHXXX", "bank code only"},
    {36, "20050000", "00001234567", "", "", "*11", "11 digits are not shifted"},
    {36, "20050000", "0000099999", "", "", "*24 NS", "first refused range"},
    {36, "20050000", "2000000000", "", "", "*24 NS", "refused range 2000000000-2999999999"},
    {37, "20110700", "1234567890", "30010700", "1234567890", "BOTKDEDXXXX", "20110700 becomes 30010700"},
    {38, "25090300", "1234574123", "28590075", "1234574123", "GENODEF1LER", "merged bank"},
    {39, "25621327", "1234578123", "28020050", "1234578123", "OLBODEH2XXX", "listed bank"},
    {40, "68051310", "1234570123", "68052328", "1234570123", "SOLADES1STF", "bank code and BIC"},
    {41, "62220000", "1234567890", "50060400", "0000011404", "GENODEFFXXX", "fixed account"},
    {41, "62220000", "1234567891", "50060400", "0000011404", "GENODEFFXXX", "no account test"},
    {42, "10000000", "0012315678", "", "", "*24 NS", "digit 6 not 0, no exception"},
    {42, "10000000", "0012300678", "", "", "*24 NS", "digits 6-10 below 01000"},
    {42, "10000000", "0012301678", "10000000", "0012301678", "MARKDEF1100", "digit 6 is 0"},
    {42, "10000000", "0050462500", "10000000", "0050462500", "MARKDEF1100", "exception range"},
    {42, "10000000", "0050469999", "10000000", "0050469999", "MARKDEF1100", "end of exception range"},
    {42, "10000000", "0050470000", "", "", "*24 NS", "past the exception ranges"},
    {42, "10000000", "0001234567", "", "", "*24 NS", "begins 000"},
    {42, "10000000", "1234567890", "", "", "*24 NS", "does not begin 00"},
    {43, "60651070", "1234567892", "66650085", "1234567892", "PZHSDE66XXX", "merged bank"},
    {44, "68050101", "202", "68050101", "0002282022", "FRSPDE66XXX", "mapped"},
    {45, "50210130", "1234567890", "50210130", "1234567890", "ESSEDE5FXXX", "fixed BIC"},
    {46, "10120600", "1234570123", "31010833", "1234570123", "CCBADE31XXX", "bank code"},
    {47, "10033300", "0012345678", "10033300", "1234567800", "SCFBDE33XXX", "00 moves two places"},
    {47, "10033300", "0001234567", "10033300", "0001234567", "SCFBDE33XXX", "digit 3 is 0: unchanged"},
    {48, "10120800", "1234567890", "36010200", "1234567890", "VONEDE33XXX", "merged bank"},
    {49, "30060010", "36", "30060010", "0002310113", "GENODEDDXXX", "mapped"},
    {49, "30060010", "1234956789", "30060010", "9567891234", "GENODEDDXXX", "digit 5 is 9: rotated"},
    {49, "30060010", "12349678901", "", "", "*11", "11 digits are not rotated"},
    {51, "60050101", "333", "60050101", "7832500881", "SOLADEST600", "mapped"},
    {52, "67220020", "5308810004", "60050101", "0002662604", "SOLADEST600", "mapped"},
    {52, "67220020", "1234567890", "", "", "*24 NS", "not in the table"},
    {53, "55050000", "35000", "60050101", "7401555913", "SOLADEST600", "mapped"},
    {53, "55050000", "1234570123", "55050000", "1234570123", "SOLADEST550", "not in the table"},
    {54, "10060237", "0045796740", "10060237", "0045796743", "GENODEF1EDG", "mapped"},
    {54, "10060237", "1234576123", "10060237", "1234576123", "GENODEF1EDG", "not in the table"},
};

}  // namespace vel

#endif  // VEL_OBJECTS_IBAN_IBAN_RULE_CASES_H_
