/*
 * Carries out the update operations for any TUpdateContext: a HEAD request that reports the
 * server's answer, a download that streams a package into an atomically committed file and, when
 * an Ed25519 key is set, fetches its signature file, and an unpack that inflates a stored package,
 * checks its trailer signature and writes the payload beside it. Downloads answer with a string
 * prefixed by '+' or '-', unpacking with a numeric code, and failure texts go to SetLastError. The
 * three operations catch every exception and turn it into an internal-error result. The settings
 * helpers read build-time constants and the environment on each call.
 */
#include "base/update/package_updater.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string_view>
#include <utility>

#include "base/regular_file.h"
#include "base/update/atomic_file.h"
#include "base/update/http_client.h"
#include "base/update/package_file.h"
#include "base/update/package_signature.h"
#include "base/update/signature_file.h"
#include "base/update/update_build_settings.h"  // generated at build time
#include "base/update/update_response.h"

namespace vel {

namespace {

constexpr const char kOk[] = "Ok";
// Last-error texts for the non-package server answers; ServerDownload picks one by
// TServerAnswerKind.
constexpr const char kNoDispositionText[] =
    "Dateiname konnte nicht ermittelt werden";
constexpr const char kNoFileNameText[] = "Kein Dateiname im Download enthalten";
constexpr const char kWrongTypeText[] =
    "Der Server will die Datei nicht senden. Versuchen Sie einen manuellen "
    "Download, um den erkl\xE4renden Text zu lesen";
constexpr const char kOtherStatusText[] =
    "Auf dem Server liegt m\xF6glicherweise keine Datei vor. Versuchen Sie "
    "einen manuellen Download, um den erkl\xE4renden Text zu lesen";
constexpr const char kSignatureText[] =
    "Signatur stimmt nicht mit Dateiinhalt \xFC" "berein";
constexpr const char kTooShortText[] = "Gepackte Datei zu kurz.";

// Result string and last error of a transport failure.
std::string TransportResult(const THttpResult& http, size_t max_download,
                            std::string* last_error) {
  // Maps each transport error to a short '-' result and a longer last-error text carrying
  // http.error_text; kTooLarge names max_download instead.
  switch (http.error) {
    case TTransportError::kNoConnection:
      *last_error = "Keine Verbindung zum Update-Server: " + http.error_text;
      return "-Keine Verbindung";
    case TTransportError::kTimeout:
      *last_error = "Zeit\xFC" "berschreitung beim Update-Server: " +
                    http.error_text;
      return "-Zeit\xFC" "berschreitung";
    case TTransportError::kTooLarge:
      *last_error = "Download ist gr\xF6\xDF" "er als " +
                    std::to_string(max_download) + " Bytes";
      return "-Download zu gro\xDF";
    default:
      *last_error = "\xDC" "bertragungsfehler beim Update-Server: " +
                    http.error_text;
      return "-\xDC" "bertragungsfehler";
  }
}

// Copies the transport settings shared by package and signature requests; URL, method, body limit
// and sink are set by each caller.
THttpRequest BaseRequest(const TUpdateSettings& settings) {
  THttpRequest request;
  request.proxy_host = settings.proxy_host;
  request.proxy_port = settings.proxy_port;
  request.timeout_ms = settings.timeout_ms;
  request.deadline_seconds = settings.deadline_seconds;
  request.https_only = settings.require_https;
  request.ca_file = settings.ca_file;
  return request;
}

// head is set only by ServerCheck, which needs just the header; body_sink, when given, receives
// the body chunk by chunk.
THttpResult Request(const TUpdateSettings& settings, bool head,
                    const std::string& user, const std::string& password,
                    THttpBodySink body_sink = nullptr) {
  THttpRequest request = BaseRequest(settings);
  request.url = UpdateRequestUrl(settings.server_url, user, password);
  request.head = head;
  // max_body comes from the settings, so TransportResult reports the same limit on kTooLarge.
  request.max_body = settings.max_download;
  request.body_sink = std::move(body_sink);
  return PerformHttpRequest(request);
}

// Receives a download: the body of a package answer goes to a temporary
// file beside its target as it arrives; the body of any other answer is
// dropped (only its header counts).
class DownloadReceiver {
 public:
  explicit DownloadReceiver(std::string directory)
      : directory_(std::move(directory)) {}

  // Called for each chunk of body data; the first call classifies the header and may open the
  // temporary file. Only a failed Open or Write returns false, which stops the transfer, and
  // write_error_ then holds the reason. Bodies of non-package answers and refused names are read
  // and dropped.
  bool Take(const THttpResponseHeader& header, std::string_view data) {
    if (!started_) {
      started_ = true;
      if (!Start(header)) return false;
    }
    if (!file_open_) return true;
    if (!file_.Write(data, &write_error_)) {
      // Marks the file closed so Finish reports write_error_ instead of committing a partial file.
      file_open_ = false;
      return false;
    }
    return true;
  }

  // Stores the file after a complete transfer of a package answer with an
  // acceptable name. False with `reason` otherwise.
  bool Finish(const THttpResponseHeader& header, const std::string& name,
              std::string* reason) {
    // An empty body never reached Take.
    if (!started_) {
      started_ = true;
      if (!Start(header)) {
        *reason = write_error_;
        return false;
      }
    }
    // Not open means a non-package answer, a refused name (refusal_ from IsAcceptableDownloadName)
    // or a failed write; a write error takes precedence in the reason.
    if (!file_open_) {
      *reason = write_error_.empty() ? refusal_ : write_error_;
      return false;
    }
    file_open_ = false;
    // ServerDownload passes the name from its own classification of the final header; if it
    // differs from the name the file was opened under, the temporary file is discarded instead of
    // committed.
    if (file_name_ != name) {
      file_.Discard();
      *reason = "Dateiname hat sich ge\xE4ndert";
      return false;
    }
    return file_.Commit(reason);
  }

  // Set when writing the file failed (the transfer was stopped for it).
  const std::string& write_error() const { return write_error_; }

 private:
  bool Start(const THttpResponseHeader& header) {
    const TServerAnswer answer = ClassifyServerAnswer(header);
    // Non-package answers and refused names return true so the transfer continues with its body
    // dropped; only the refusal text is kept.
    if (answer.kind != TServerAnswerKind::kPackage) return true;
    if (!IsAcceptableDownloadName(answer.file_name, &refusal_)) return true;
    file_name_ = answer.file_name;
    if (!file_.Open(directory_, file_name_, kPublicFileMode, &write_error_)) {
      return false;
    }
    file_open_ = true;
    return true;
  }

  std::string directory_;
  TAtomicFile file_;
  std::string file_name_;
  std::string refusal_;
  std::string write_error_;
  // started_ makes Start run once, from Take's first chunk or from Finish when no chunk came;
  // file_open_ is true only between a successful Open and Finish or a failed Write.
  bool started_ = false;
  bool file_open_ = false;
};

// The file name without its directory part.
std::string BaseName(const std::string& file_name) {
  // "dir/SERV1312.lbz" gives "SERV1312.lbz"; a name without a slash is returned whole.
  const size_t slash = file_name.rfind('/');
  return slash == std::string::npos ? file_name : file_name.substr(slash + 1);
}

// Rethrows to reach what() of a std::exception; anything else gets a fixed text.
std::string DescribeException(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unbekannter Fehler";
  }
}

// Reads the whole file through a descriptor; the reader reports errors with
// the file name.
class FileReader {
 public:
  explicit FileReader(int fd) : fd_(fd) {}
  // Retries reads interrupted by a signal; returns the byte count, 0 at end of file, or -1 with
  // the strerror text in error.
  long operator()(void* buffer, size_t size, std::string* error) const {
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, size);
      if (n >= 0) return static_cast<long>(n);
      if (errno == EINTR) continue;
      *error = std::strerror(errno);
      return -1;
    }
  }

 private:
  int fd_;
};

// Appends the rest of the file to `out`; false with a reason when reading
// fails or more than `limit` bytes would be appended.
bool ReadAllLimited(int fd, size_t limit, std::string* out,
                    std::string* error) {
  const FileReader read(fd);
  char buffer[65536];
  size_t total = 0;
  for (;;) {
    const long n = read(buffer, sizeof buffer, error);
    if (n < 0) return false;
    if (n == 0) return true;
    // total counts only bytes read here, not what out already held (ReadSignedMessage starts it
    // with a prefix); the check comes before appending, so with limit 10 and chunks of 8 and 4 the
    // second chunk is refused and 8 bytes were appended.
    total += static_cast<size_t>(n);
    if (total > limit) {
      *error = "Datei ist gr\xF6\xDF" "er als " + std::to_string(limit) +
               " Bytes";
      return false;
    }
    out->append(buffer, static_cast<size_t>(n));
  }
}

// The signature file of a package that was just stored: fetched with its
// own request and stored beside the package. False with a reason.
bool FetchSignatureFile(const TUpdateSettings& settings,
                        const std::string& user, const std::string& password,
                        const std::string& directory,
                        const std::string& package_name, std::string* reason) {
  // Same transport settings as the package request, but its own URL and the smaller
  // kMaxSignatureDownload body limit.
  THttpRequest request = BaseRequest(settings);
  request.url = SignatureRequestUrl(settings.server_url, user, password,
                                    package_name);
  request.max_body = kMaxSignatureDownload;
  const THttpResult http = PerformHttpRequest(request);
  if (http.error != TTransportError::kNone) {
    // Only the last-error text of TransportResult is used, as the reason; its result string is
    // dropped.
    TransportResult(http, request.max_body, reason);
    return false;
  }
  const TServerAnswer answer = ClassifyServerAnswer(http.header);
  const std::string expected = package_name + kSignatureFileSuffix;
  if (answer.kind != TServerAnswerKind::kPackage) {
    *reason = "Antwort des Servers " + answer.result;
    return false;
  }
  // The server must name exactly the package name plus kSignatureFileSuffix, for example
  // SERV1312.lbz.sig for SERV1312.lbz.
  if (answer.file_name != expected) {
    *reason = "der Server bietet " + answer.file_name + " statt " + expected;
    return false;
  }
  std::string detail;
  // Parsed before anything is written, so a malformed body is never stored.
  if (!ParseSignatureFile(http.body, &detail)) {
    *reason = "Signaturdatei ist fehlerhaft: " + detail;
    return false;
  }
  return WriteFileAtomically(directory, expected, http.body, reason);
}

// Closes the descriptor when its scope ends, on every return and on exceptions; copying is
// disabled so it closes only once.
class FdCloser {
 public:
  explicit FdCloser(int fd) : fd_(fd) {}
  ~FdCloser() { ::close(fd_); }
  FdCloser(const FdCloser&) = delete;
  FdCloser& operator=(const FdCloser&) = delete;

 private:
  int fd_;
};

}  // namespace

std::string UpdateServerUrl() {
  // A non-empty environment value replaces the built-in URL; trailing slashes are stripped so
  // "/download" can be appended, and a value ending in "//" loses both.
  const char* from_environment = std::getenv(kUpdateUrlEnvironmentVariable);
  std::string url = (from_environment != nullptr && *from_environment != '\0')
                        ? from_environment
                        : kBuiltInUpdateServerUrl;
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

Integer UpdateDeadlineSeconds() {
  const char* from_environment =
      std::getenv(kUpdateDeadlineEnvironmentVariable);
  if (from_environment != nullptr) {
    const std::string_view text(from_environment);
    Integer seconds = 0;
    // The environment value counts only when it is wholly a decimal integer from 1 to 86400: "600"
    // gives 600, while "600s", "0" or "-5" fall back to the built-in value.
    const auto [end, status] =
        std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (!text.empty() && status == std::errc() &&
        end == text.data() + text.size() && seconds >= 1 && seconds <= 86400) {
      return seconds;
    }
  }
  return kBuiltInUpdateDeadlineSeconds;
}

bool UpdateRequiresHttps() { return kBuiltInRequireHttps; }

std::string UpdateCaFile() {
  // The environment's CA file is honoured only in builds where kBuiltInHonourTestCaFile is set;
  // otherwise the result is empty.
  if (!kBuiltInHonourTestCaFile) return "";
  const char* from_environment = std::getenv(kUpdateCaFileEnvironmentVariable);
  return from_environment != nullptr ? from_environment : "";
}

std::string UpdateRequestUrl(const std::string& server_url,
                             const std::string& user,
                             const std::string& password) {
  // Percent-encodes control bytes, space, bytes from 0x7F up and '#', and copies everything else
  // as is; a space becomes %20 and byte 0xE4 becomes %E4.
  auto raw = [](const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
      const unsigned char u = static_cast<unsigned char>(c);
      if (u <= 0x20 || u >= 0x7F || c == '#') {
        out.push_back('%');
        out.push_back(kHex[u >> 4]);
        out.push_back(kHex[u & 0x0F]);
      } else {
        out.push_back(c);
      }
    }
    return out;
  };
  return server_url + "/download?un=" + raw(user) + "&pw=" + raw(password) +
         "&os=linux&program=velcheck30&what=data&version=new";
}

std::string SignatureRequestUrl(const std::string& server_url,
                                const std::string& user,
                                const std::string& password,
                                const std::string& file_name) {
  std::string url = UpdateRequestUrl(server_url, user, password);
  // The fixed part of the query comes last; user and password, which come
  // before it unencoded, may hold the same characters.
  const std::string data = "&what=data&";
  // rfind picks the fixed part after the credentials: a password "x&what=data&" gives two matches,
  // and only the later one is replaced.
  url.replace(url.rfind(data), data.size(), "&what=signature&");
  // The name passed the download name rules: no character needs encoding
  // except the few a request line cannot carry, and "&", which would end
  // the value.
  url += "&file=";
  static const char kHex[] = "0123456789ABCDEF";
  for (char c : file_name) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Also encodes '&', '%' and '+', so a name "a&b" is sent as "a%26b".
    if (u <= 0x20 || u >= 0x7F || c == '#' || c == '&' || c == '%' ||
        c == '+') {
      url.push_back('%');
      url.push_back(kHex[u >> 4]);
      url.push_back(kHex[u & 0x0F]);
    } else {
      url.push_back(c);
    }
  }
  return url;
}

std::string UnpackTargetName(const std::string& file_name) {
  const size_t slash = file_name.rfind('/');
  // The last dot counts only after the last slash: "SERV1312.lbz" gives "SERV1312.lbd", "SERV1312"
  // and "d.x/SERV1312" gain ".lbd", and "x.lbd" stays "x.lbd".
  const size_t dot = file_name.rfind('.');
  if (dot != std::string::npos &&
      (slash == std::string::npos || dot > slash)) {
    return file_name.substr(0, dot) + ".lbd";
  }
  return file_name + ".lbd";
}

// Uses the keys built into the program; the second constructor takes others, and a null modern_key
// turns the signature-file steps off.
TPackageUpdater::TPackageUpdater(TUpdateContext& context)
    : TPackageUpdater(context, BuiltInPackageKey(), BuiltInEd25519Key()) {}

TPackageUpdater::TPackageUpdater(TUpdateContext& context,
                                 const TPackageKey& key,
                                 const TEd25519PublicKey* modern_key)
    : context_(context), key_(key), modern_key_(modern_key) {}

std::string TPackageUpdater::ServerCheck(const TUpdateSettings& settings,
                                         const std::string& user,
                                         const std::string& password) {
  try {
    const THttpResult http = Request(settings, /*head=*/true, user, password);
    if (http.error != TTransportError::kNone) {
      std::string last_error;
      const std::string result =
          TransportResult(http, settings.max_download, &last_error);
      context_.SetLastError(last_error);
      return result;
    }
    // Classified from the header alone; a successful check leaves the last error unchanged.
    return ClassifyServerAnswer(http.header).result;
  } catch (...) {
    context_.SetLastError(DescribeException(std::current_exception()));
    return "-Interner Fehler";
  }
}

std::string TPackageUpdater::ServerDownload(const TUpdateSettings& settings,
                                            const std::string& user,
                                            const std::string& password) {
  try {
    const std::string directory = context_.GetDataDirectory();
    // Temporaries older than kStaleTemporaryAge are removed before a new one may be created.
    RemoveStaleTemporaries(directory, kStaleTemporaryAge);
    DownloadReceiver receiver(directory);
    THttpResult http = Request(
        settings, /*head=*/false, user, password,
        [&receiver](const THttpResponseHeader& header, std::string_view data) {
          return receiver.Take(header, data);
        });
    const TServerAnswer answer = ClassifyServerAnswer(http.header);
    // Checked first: a false from Take stops the transfer, so the transport may report an error
    // whose cause is the write failure.
    if (!receiver.write_error().empty()) {
      context_.SetLastError("Heruntergeladene Datei " + answer.file_name +
                            " konnte nicht als " + directory +
                            answer.file_name + " gespeichert werden: " +
                            receiver.write_error());
      return "-" + answer.file_name;
    }
    if (http.error != TTransportError::kNone) {
      std::string last_error;
      const std::string result =
          TransportResult(http, settings.max_download, &last_error);
      context_.SetLastError(last_error);
      return result;
    }
    // Each non-package kind gets its fixed last-error text and returns the answer's own result
    // string.
    switch (answer.kind) {
      case TServerAnswerKind::kNoDisposition:
        context_.SetLastError(kNoDispositionText);
        return answer.result;
      case TServerAnswerKind::kNoFileName:
        context_.SetLastError(kNoFileNameText);
        return answer.result;
      case TServerAnswerKind::kWrongType:
        context_.SetLastError(kWrongTypeText);
        return answer.result;
      case TServerAnswerKind::kOtherStatus:
        context_.SetLastError(kOtherStatusText);
        return answer.result;
      case TServerAnswerKind::kPackage:
        break;
    }
    const std::string& name = answer.file_name;
    std::string reason;
    // The name is checked again here because Start skipped refused names without reporting them;
    // only an accepted name reaches Finish, which commits the file or fills reason.
    if (IsAcceptableDownloadName(name, &reason) &&
        receiver.Finish(http.header, name, &reason)) {
      // With an Ed25519 key, a download whose signature file cannot be fetched, parsed and stored
      // counts as failed, though the package itself is already stored.
      if (modern_key_ != nullptr &&
          !FetchSignatureFile(settings, user, password, directory, name,
                              &reason)) {
        context_.SetLastError("Signaturdatei " + name + kSignatureFileSuffix +
                              " konnte nicht geladen werden: " + reason);
        return "-" + name;
      }
      context_.SetLastError(kOk);
      return "+" + name;
    }
    context_.SetLastError("Heruntergeladene Datei " + name +
                          " konnte nicht als " + directory + name +
                          " gespeichert werden: " + reason);
    return "-" + name;
  } catch (...) {
    context_.SetLastError(DescribeException(std::current_exception()));
    return "-Interner Fehler";
  }
}

Integer TPackageUpdater::Unpack(const std::string& file_name) {
  try {
    // Derived and compared with the loaded file before anything is opened; the comparison is
    // exact, letter case included.
    const std::string target = UnpackTargetName(file_name);
    if (target == context_.GetCurrentFileName()) {
      context_.SetLastError("Zieldatei " + target + " ist bereits aktiviert");
      return 5;
    }
    const std::string directory = context_.GetDataDirectory();
    RemoveStaleTemporaries(directory, kStaleTemporaryAge);
    const std::string source_path = directory + file_name;
    const int fd = OpenRegularFile(source_path.c_str());
    if (fd < 0) {
      // EISDIR or EINVAL selects the fixed wording, which a directory and a FIFO both receive;
      // other errors get their strerror text.
      const bool not_regular = errno == EISDIR || errno == EINVAL;
      context_.SetLastError("FileStream.Create: " + source_path + ": " +
                            (not_regular ? std::string("keine gew\xF6hnliche Datei")
                                         : std::string(std::strerror(errno))));
      return 3;
    }
    std::string content;
    if (modern_key_ != nullptr) {
      // The file is checked as a whole before zlib sees a byte of it, and
      // exactly the bytes checked are decompressed.
      std::string message;
      std::string failure;
      {
        // The scope closes the package descriptor once it has been read, before decompression
        // starts.
        FdCloser closer(fd);
        failure = ReadSignedMessage(fd, file_name, &message);
      }
      if (!failure.empty()) {
        context_.SetLastError(failure);
        return 13;
      }
      // ReadSignedMessage succeeded, so the prefix holds a value; it is rebuilt only for its size,
      // and what follows it in message is exactly the file's bytes.
      const size_t prefix_size =
          SignedMessagePrefix(Ed25519KeyId(*modern_key_), BaseName(file_name))
              ->size();
      std::string error;
      if (InflatePackageBytes(std::string_view(message).substr(prefix_size),
                              kMaxPackageContentSize, &content,
                              &error) != InflateOutcome::kOk) {
        context_.SetLastError("DecompressStream: " + error);
        return 13;
      }
    } else {
      FdCloser closer(fd);
      std::string error;
      // Without an Ed25519 key the file is inflated straight from the descriptor through
      // FileReader.
      const InflateOutcome outcome = InflatePackage(
          FileReader(fd), kMaxPackageContentSize, &content, &error);
      if (outcome != InflateOutcome::kOk) {
        context_.SetLastError("DecompressStream: " + error);
        return 13;
      }
    }
    // With n bytes of content the payload is the first n - kTrailerSize; this check keeps that
    // subtraction from wrapping.
    if (content.size() < kTrailerSize) {
      context_.SetLastError(kTooShortText);
      return 13;
    }
    const size_t payload_size = content.size() - kTrailerSize;
    // Copied into a zeroed record and reported before the verdict, so the context receives the
    // trailer even when the signature is refused.
    TVersionRecord trailer{};
    std::memcpy(&trailer, content.data() + payload_size, kTrailerSize);
    context_.SetTrailer(trailer);
    const std::string_view payload(content.data(), payload_size);
    const auto* trailer_bytes =
        reinterpret_cast<const uint8_t*>(content.data() + payload_size);
    // The trailer check runs in both branches, so a valid signature file never replaces it.
    if (CheckPackageSignature(payload, trailer_bytes, key_) !=
        SignatureVerdict::kGenuine) {
      context_.SetLastError(kSignatureText);
      return 13;
    }
    std::string error;
    // A failed write is code 5, the same code as a refused target name.
    if (!WriteFileAtomically(directory, target, payload, &error)) {
      context_.SetLastError(error);
      return 5;
    }
    context_.SetLastError(kOk);
    return 0;
  } catch (...) {
    // Only memory exhaustion can get here (the content is bounded).
    context_.SetLastError("DecompressStream: " +
                          DescribeException(std::current_exception()));
    return 13;
  }
}

std::string TPackageUpdater::ReadSignedMessage(int fd,
                                               const std::string& file_name,
                                               std::string* message) const {
  // Returns an empty string on success and the last-error text otherwise; message becomes the
  // prefix built from the key id and base name, followed by the whole package file.
  const std::string sig_name = file_name + kSignatureFileSuffix;
  const std::string refused = "Ed25519-Signatur ung\xFCltig: Signaturdatei " +
                              sig_name + " ";
  const auto prefix =
      SignedMessagePrefix(Ed25519KeyId(*modern_key_), BaseName(file_name));
  // A name the prefix cannot encode is refused before any byte is read.
  if (!prefix) return refused + "kann den Dateinamen nicht abdecken";
  *message = *prefix;
  std::string error;
  // kMaxDownloadSize bounds only the file bytes read after the prefix.
  if (!ReadAllLimited(fd, kMaxDownloadSize, message, &error)) {
    return "FileStream.Read: " + error;
  }
  std::string signature;
  const std::string sig_path = context_.GetDataDirectory() + sig_name;
  const int sig_fd = OpenRegularFile(sig_path.c_str());
  // A missing signature file gets the errno text appended in parentheses.
  if (sig_fd < 0) {
    return refused + "fehlt (" + std::strerror(errno) + ")";
  }
  {
    FdCloser closer(sig_fd);
    if (!ReadAllLimited(sig_fd, kMaxSignatureDownload, &signature, &error)) {
      return refused + "ist nicht lesbar: " + error;
    }
  }
  std::string reason;
  // The signature is judged against the whole message, so one made for another name, key or file
  // content fails.
  if (CheckSignatureFile(signature, *modern_key_, *message, &reason) !=
      TSignatureFileVerdict::kGenuine) {
    return refused + reason;
  }
  return "";
}

}  // namespace vel
