/*
 * Tests the pure text functions behind the updater: header accumulation and status codes,
 * Content-Disposition file names, classification of server answers, download-name rules, request
 * URL building, the server URL override from the environment, and the unpack target name. No
 * server or disk is involved. The Header helper appends CR LF to each line, as a client would
 * receive it.
 */
#include "base/update/update_response.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/update/package_updater.h"

namespace vel {
namespace {

THttpResponseHeader Header(const std::vector<std::string>& lines) {
  THttpResponseHeader header;
  // The empty string passed by some tests becomes the blank line that ends a header, which AddLine
  // ignores.
  for (const std::string& line : lines) header.AddLine(line + "\r\n");
  return header;
}

TEST(ResponseHeader, StatusLineAndFields) {
  // Contains both "content-type" and "Content-Type: other", so Find must return the first,
  // trimmed. "\tsecond" folds into X-Folded, and "no colon" is dropped.
  const THttpResponseHeader header =
      Header({"HTTP/1.1 404 Not Found", "content-type:  text/html ",
              "X-Folded: first", "\tsecond", "Content-Type: other", "no colon",
              ""});
  EXPECT_EQ(header.status_line(), "HTTP/1.1 404 Not Found");
  EXPECT_EQ(header.status_code(), 404);
  EXPECT_EQ(header.Find("Content-Type").value_or("?"), "text/html");
  EXPECT_EQ(header.Find("x-folded").value_or("?"), "first second");
  EXPECT_FALSE(header.Find("Content-Disposition").has_value());
}

// The X-Interim field belongs to the 100 response and must vanish when the 200 status line
// arrives.
TEST(ResponseHeader, LaterStatusLineStartsANewResponse) {
  const THttpResponseHeader header =
      Header({"HTTP/1.1 100 Continue", "X-Interim: yes", "",
              "HTTP/1.1 200 OK", "Content-Type: application/octet-stream"});
  EXPECT_EQ(header.status_code(), 200);
  EXPECT_EQ(header.status_line(), "HTTP/1.1 200 OK");
  EXPECT_FALSE(header.Find("X-Interim").has_value());
}

TEST(ResponseHeader, StatusCodeParsing) {
  struct Case {
    const char* line;
    int code;
  } cases[] = {{"HTTP/1.0 200 OK", 200},     {"HTTP/2 503", 503},
               {"HTTP/1.1 20 Short", 0},     {"HTTP/1.1 2000 Long", 0},
               {"HTTP/1.1 abc Letters", 0},  {"HTTP/1.1", 0}};
  // The last case has no blank after the version, so there is no code to read.
  for (const Case& c : cases) {
    EXPECT_EQ(Header({c.line}).status_code(), c.code) << c.line;
  }
}

// These cases show that the function never looks for a closing quote, that the marker is
// case-sensitive ("FILENAME=" is not found) and that an unquoted filename has no marker.
TEST(ContentDisposition, FileNameExtraction) {
  struct Case {
    const char* value;
    const char* name;  // nullptr: no marker
  } cases[] = {
      {"attachment; filename=\"SERV1309.lbz\"", "SERV1309.lbz"},
      {"filename=\"a.lbz\"", "a.lbz"},
      // Everything after the marker except the last character of the value.
      {"attachment; filename=\"SERV1309.lbz\"; size=1234", "SERV1309.lbz\"; size=123"},
      {"attachment; filename=\"SERV1309.lbz", "SERV1309.lb"},
      {"attachment; filename=\"\"", ""},
      {"attachment; filename=\"", ""},
      {"attachment; filename=\"x\" filename=\"y\"", "x\" filename=\"y"},
      {"attachment; filename=SERV1309.lbz", nullptr},
      {"attachment; FILENAME=\"SERV1309.lbz\"", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const auto name = FileNameFromDisposition(c.value);
    if (c.name == nullptr) {
      EXPECT_FALSE(name.has_value()) << c.value;
    } else {
      ASSERT_TRUE(name.has_value()) << c.value;
      EXPECT_EQ(*name, c.name) << c.value;
    }
  }
}

// The status is checked first, so a 404 with octet-stream is kOtherStatus. A missing Content-Type,
// like a type with parameters, is kWrongType.
TEST(ServerAnswer, EveryResultForm) {
  struct Case {
    std::vector<std::string> lines;
    TServerAnswerKind kind;
    const char* result;
  } cases[] = {
      {{"HTTP/1.1 200 OK", "Content-Type: application/octet-stream",
        "Content-Disposition: attachment; filename=\"SERV1309.lbz\""},
       TServerAnswerKind::kPackage, "+SERV1309.lbz"},
      {{"HTTP/1.1 200 OK", "Content-Type: application/octet-stream"},
       TServerAnswerKind::kNoDisposition, "-200 No Content-Disposition"},
      {{"HTTP/1.1 200 OK", "Content-Type: application/octet-stream",
        "Content-Disposition: attachment"},
       TServerAnswerKind::kNoFileName, "-200 No filename"},
      {{"HTTP/1.1 200 OK", "Content-Type: application/octet-stream",
        "Content-Disposition: attachment; filename=\"\""},
       TServerAnswerKind::kNoFileName, "-200 No filename"},
      {{"HTTP/1.1 200 OK", "Content-Type: application/octet-stream; charset=binary",
        "Content-Disposition: attachment; filename=\"SERV1309.lbz\""},
       TServerAnswerKind::kWrongType, "-200 HTTP/1.1 200 OK"},
      {{"HTTP/1.1 200 Fine", "Content-Type: text/html"},
       TServerAnswerKind::kWrongType, "-200 HTTP/1.1 200 Fine"},
      {{"HTTP/1.1 200 OK"}, TServerAnswerKind::kWrongType,
       "-200 HTTP/1.1 200 OK"},
      {{"HTTP/1.1 404 Not Found", "Content-Type: application/octet-stream"},
       TServerAnswerKind::kOtherStatus, "-404 HTTP/1.1 404 Not Found"},
      {{"HTTP/1.0 302 Found", "Location: elsewhere"},
       TServerAnswerKind::kOtherStatus, "-302 HTTP/1.0 302 Found"},
  };
  for (const Case& c : cases) {
    const TServerAnswer answer = ClassifyServerAnswer(Header(c.lines));
    EXPECT_EQ(answer.kind, c.kind) << c.result;
    EXPECT_EQ(answer.result, c.result);
  }
}

// Each refused name breaks one rule. The NUL case is built with an explicit length of 9 so the NUL
// is kept. The long case is 130 + 4 = 134 characters, over 128. "SERV1312" fails for lacking the
// extension.
TEST(DownloadName, AcceptsPackageNamesOnly) {
  const char* accepted[] = {"SERV1312.lbz", "serv1312.LBZ", "x.lbz",
                            "BANK 14-01.lbz"};
  for (const char* name : accepted) {
    std::string reason;
    EXPECT_TRUE(IsAcceptableDownloadName(name, &reason)) << name << reason;
  }
  const std::string refused[] = {
      "",           "/etc/passwd.lbz", "../SERV1312.lbz", "sub/SERV1312.lbz",
      "a..b.lbz",   "SERV1312.lbd",    "SERV1312.lbz.sh", ".lbz",
      ".hidden.lbz", "back\\slash.lbz", std::string("nl\n.lbz"),
      std::string("nul\0x.lbz", 9), std::string(130, 'a') + ".lbz", "SERV1312"};
  for (const std::string& name : refused) {
    std::string reason;
    EXPECT_FALSE(IsAcceptableDownloadName(name, &reason)) << name;
    EXPECT_FALSE(reason.empty()) << name;
  }
}

// "&", "=" and an existing "%41" pass through raw, while a blank, "#" and a byte above 0x7F are
// percent-encoded, for example a space as %20.
TEST(RequestUrl, QueryInExactOrderAndUnencoded) {
  EXPECT_EQ(UpdateRequestUrl("http://h:1", "kunde", "geheim"),
            "http://h:1/download?un=kunde&pw=geheim&os=linux"
            "&program=velcheck30&what=data&version=new");
  // "&" and "=" travel as they are and change the query.
  EXPECT_EQ(UpdateRequestUrl("http://h", "a&b=c", "p%41"),
            "http://h/download?un=a&b=c&pw=p%41&os=linux"
            "&program=velcheck30&what=data&version=new");
  // Bytes that cannot appear in a request line are encoded.
  EXPECT_EQ(UpdateRequestUrl("http://h", "m\xFCller x", "a#b"),
            "http://h/download?un=m%FCller%20x&pw=a%23b&os=linux"
            "&program=velcheck30&what=data&version=new");
}

// A set value wins and loses its trailing slash. An empty value falls back to the built-in URL
// just like an unset one. The test changes the process environment and unsets the variable at the
// end.
TEST(RequestUrl, EnvironmentOverridesTheBuiltInServer) {
  ::setenv(kUpdateUrlEnvironmentVariable, "http://127.0.0.1:9/", 1);
  EXPECT_EQ(UpdateServerUrl(), "http://127.0.0.1:9");
  ::setenv(kUpdateUrlEnvironmentVariable, "", 1);
  const std::string built_in = UpdateServerUrl();
  EXPECT_FALSE(built_in.empty());
  EXPECT_NE(built_in, "http://127.0.0.1:9");
  ::unsetenv(kUpdateUrlEnvironmentVariable);
  EXPECT_EQ(UpdateServerUrl(), built_in);
}

// Replaces whatever follows the last dot of the last path component, or appends ".lbd" when there
// is none. "dir.x/file" keeps "dir.x" because that dot lies before the slash, and "" becomes
// ".lbd".
TEST(UnpackTarget, ExtensionIsReplaced) {
  struct Case {
    const char *in, *out;
  } cases[] = {{"SERV1309.lbz", "SERV1309.lbd"}, {"SERV1309", "SERV1309.lbd"},
               {"SERV1309.lbd", "SERV1309.lbd"}, {"a.b.c", "a.b.lbd"},
               {"dir.x/file", "dir.x/file.lbd"}, {"dir/f.zz", "dir/f.lbd"},
               {"", ".lbd"}};
  for (const Case& c : cases) EXPECT_EQ(UnpackTargetName(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace vel
