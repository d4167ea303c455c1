/*
 * Tests the BIC object against an in-process fake exchanger instead of the network. The fixture
 * builds the class object with a lambda that records every BIC and settings pair it receives and
 * returns a preset exchange. A test sets service_.next, or calls Answer, then calls TestBic and
 * checks the result code, LastError and the settings that reached the exchange. Further tests
 * cover the result texts, the seconds-to-milliseconds conversion, and Freeze and Thaw, including
 * streams that are empty or unreadable.
 */
#include "objects/swift/swift_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/context/context.h"
#include "objects/swift/bic_answer.h"

namespace vel {
namespace {

// Stands in for the directory service: answers with `next` and records
// every exchange.
struct FakeService {
  // One recorded exchange, as the object passed it to the exchanger.
  struct Call {
    std::string bic;
    TBicQuerySettings settings;
  };
  TBicExchange next;
  std::vector<Call> calls;
};

class SwiftObjectTest : public testing::Test {
 protected:
  // Declaration order matters. service_ is built before velclass_, whose lambda writes to it, and
  // object_ comes after velclass_ because Create stores a reference to it.
  SwiftObjectTest()
      : velclass_([this](const std::string& bic,
                         const TBicQuerySettings& settings) {
          service_.calls.push_back({bic, settings});
          // Returns a copy of next, so the same answer repeats until the test changes it.
          return service_.next;
        }),
        object_(velclass_.Create()) {}

  void Answer(const std::string& page) {
    // A successful exchange with an empty failure text and the given page.
    service_.next = {TBicExchangeStatus::kAnswered, "", page};
  }

  FakeService service_;
  TVelSwiftObjectClass velclass_;
  std::unique_ptr<TVelBaseObject> object_;
};

// All cases run in order on one object, so each LastError check also shows that the previous
// case's text was replaced.
TEST_F(SwiftObjectTest, ResultsAndLastErrorOfEachKindOfAnswer) {
  struct Case {
    TBicExchange exchange;
    Integer result;
    std::string last_error;
  } const cases[] = {
      {{TBicExchangeStatus::kAnswered, "", "Query results <b>3</b> Record(s)"},
       3, "Ok"},
      {{TBicExchangeStatus::kAnswered, "", "Query results <td>0</td> Record(s)"},
       kBicNotFound, "Ok"},
      {{TBicExchangeStatus::kAnswered, "",
        "Query results <td>none</td> Record(s)"},
       kBicCountUnreadable, "Ok"},
      {{TBicExchangeStatus::kAnswered, "", "<html>Wartung</html>"},
       kBicAnswerUnreadable, "Server-Antwort ist nicht auswertbar"},
      {{TBicExchangeStatus::kFailed, "Couldn't connect to server", ""},
       kBicRequestFailed, "Couldn't connect to server"},
      {{TBicExchangeStatus::kFailed, "HTTP/1.1 503 Service Unavailable", ""},
       kBicRequestFailed, "HTTP/1.1 503 Service Unavailable"},
      {{TBicExchangeStatus::kTooLarge, "", ""}, kBicAnswerUnreadable,
       "Server-Antwort ist nicht auswertbar (gr\xF6\xDF" "er als 1048576 Bytes)"},
  };
  for (const Case& c : cases) {
    service_.next = c.exchange;
    // The expected LastError is streamed into the failure message to identify the failing case.
    EXPECT_EQ(object_->TestBic("MARKDEF1100"), c.result) << c.last_error;
    EXPECT_EQ(object_->GetLastError(), c.last_error);
  }
  // One exchange per TestBic call, so no answer is served from a cache.
  ASSERT_EQ(service_.calls.size(), std::size(cases));
  EXPECT_EQ(service_.calls[0].bic, "MARKDEF1100");
}

TEST_F(SwiftObjectTest, FreshInstanceHasNoProxyDefaultTimeoutAndOk) {
  EXPECT_EQ(object_->GetLastError(), "Ok");
  Answer("Query results <b>1</b> Record(s)");
  EXPECT_EQ(object_->TestBic("COBADEFFXXX"), 1);
  // A default-constructed TBicQuerySettings is what a fresh instance passes: no proxy and the
  // default timeout.
  EXPECT_EQ(service_.calls.back().settings, TBicQuerySettings{});
}

TEST_F(SwiftObjectTest, SettingsReachTheExchange) {
  Answer("Query results <b>1</b> Record(s)");
  object_->SetProxy("proxy.example", 3128);
  object_->SetTimeout(15);
  object_->TestBic("X");
  EXPECT_EQ(service_.calls.back().settings,
            (TBicQuerySettings{"proxy.example", 3128, 15000}));
  // The exchange decides whether a half-set proxy is used; the settings are
  // passed as set (host without port, port without host).
  object_->SetProxy("", 8080);
  // A timeout of 0 seconds reaches the exchange as 0 ms.
  object_->SetTimeout(0);
  object_->TestBic("X");
  EXPECT_EQ(service_.calls.back().settings, (TBicQuerySettings{"", 8080, 0}));
}

// Negative seconds give 0, and the result is capped at 2147483000, so 2147484 s and INT_MAX
// seconds give the same value as 2147483 s instead of overflowing.
TEST(BicTimeoutTest, SecondsToMilliseconds) {
  EXPECT_EQ(BicTimeoutMs(15), 15000);
  EXPECT_EQ(BicTimeoutMs(1), 1000);
  EXPECT_EQ(BicTimeoutMs(0), 0);
  EXPECT_EQ(BicTimeoutMs(-5), 0);
  EXPECT_EQ(BicTimeoutMs(2147483), 2147483000);
  EXPECT_EQ(BicTimeoutMs(2147484), 2147483000);
  EXPECT_EQ(BicTimeoutMs(2147483647), 2147483000);
}

TEST_F(SwiftObjectTest, ErrorMessages) {
  const std::pair<Integer, std::string> cases[] = {
      {-300, "Server-Antwort ist nicht auswertbar."},
      {-200, "Verbindung zum Server kann nicht hergestellt werden."},
      {-1, "Keine Datens\xE4tze zu dieser Anfrage gefunden."},
      {0, "Anzahl der gefundenen Datens\xE4tze unbekannt."},
      {1, "Es wurde 1 Datensatz gefunden."},
      {2, "Es wurden 2 Datens\xE4tze gefunden."},
      {2147483647, "Es wurden 2147483647 Datens\xE4tze gefunden."},
      {-2, "Unbekannter Fehlercode Nr. -2"},
      {-999, "Unbekannter Fehlercode Nr. -999"},
      {-2147483647 - 1, "Unbekannter Fehlercode Nr. -2147483648"},
  };
  // The edge cases are -2, which lies between named codes and is unknown, and the lowest 32-bit
  // value, which is printed in full.
  for (const auto& [code, text] : cases) {
    EXPECT_EQ(velclass_.GetErrorMessage(code), text) << code;
  }
}

TEST_F(SwiftObjectTest, FreezeWritesTheFourItems) {
  object_->SetProxy("proxy", 8080);
  object_->SetTimeout(30);
  // A failed exchange makes its failure text the LastError, which Freeze then stores.
  service_.next = {TBicExchangeStatus::kFailed, "Timeout was reached", ""};
  object_->TestBic("X");
  TMemoryStream stream;
  object_->Freeze(stream);
  TContext context(stream);
  context.ReadAll();
  EXPECT_EQ(context.GetCount(), 4);
  EXPECT_EQ(context.GetItem("ProxyHost"), "proxy");
  // Items read back as text: the port as "8080" and the timeout already in milliseconds.
  EXPECT_EQ(context.GetItem("ProxyPort"), "8080");
  EXPECT_EQ(context.GetItem("Timeout"), "30000");
  EXPECT_EQ(context.GetItem("LastError"), "Timeout was reached");
}

TEST_F(SwiftObjectTest, ThawRestoresWhatFreezeWrote) {
  object_->SetProxy("10.0.0.1", 3128);
  object_->SetTimeout(7);
  // "kaputt" lacks the markers, so LastError becomes the unreadable text, which must survive the
  // thaw.
  Answer("kaputt");
  object_->TestBic("X");
  TMemoryStream stream;
  object_->Freeze(stream);
  // Freeze leaves the stream at its end; Thaw needs it rewound to read anything.
  stream.Seek(0);
  auto thawed = velclass_.Thaw(stream);
  EXPECT_EQ(thawed->GetLastError(), "Server-Antwort ist nicht auswertbar");
  Answer("Query results <b>2</b> Record(s)");
  EXPECT_EQ(thawed->TestBic("X"), 2);
  EXPECT_EQ(service_.calls.back().settings,
            (TBicQuerySettings{"10.0.0.1", 3128, 7000}));
}

// Thaw never fails. Empty, truncated or foreign streams yield an instance with default settings
// and "Ok".
TEST_F(SwiftObjectTest, ThawTakesDefaultsForMissingOrBadItems) {
  struct Case {
    const char* what;
    std::string stream;
  } const cases[] = {
      {"empty stream", ""},
      {"magic only", "TarvoKey"},
      {"not a state stream", "garbage bytes"},
  };
  for (const Case& c : cases) {
    TMemoryStream stream(c.stream);
    auto thawed = velclass_.Thaw(stream);
    Answer("Query results <b>1</b> Record(s)");
    EXPECT_EQ(thawed->GetLastError(), "Ok") << c.what;
    thawed->TestBic("X");
    EXPECT_EQ(service_.calls.back().settings, TBicQuerySettings{}) << c.what;
  }
  TMemoryStream bad;
  TContext writer(bad);
  writer.WriteBegin();
  writer.Write("ProxyPort", "achtzig");
  writer.Write("Timeout", "");
  // The lower-case name is still read as the host: the expected settings are {"host", 0, 0}, so
  // the context's item lookup here ignores case.
  writer.Write("proxyhost", "host");
  writer.WriteEnd();
  bad.Seek(0);
  auto thawed = velclass_.Thaw(bad);
  thawed->TestBic("X");
  EXPECT_EQ(service_.calls.back().settings, (TBicQuerySettings{"host", 0, 0}));
}

}  // namespace
}  // namespace vel
