// Runs tools/update_server/update_server.py as a child process for a test:
// on a free loopback port, serving one directory, optionally as a forward
// proxy. The process is stopped when the object goes away (and stops itself
// when the test process dies).
#ifndef VEL_BASE_UPDATE_TEST_SERVER_PROCESS_H_
#define VEL_BASE_UPDATE_TEST_SERVER_PROCESS_H_

#include <sys/types.h>

#include <string>
#include <vector>

namespace vel::test {

class TestServerProcess {
 public:
  // Starts the server; `extra_arguments` are appended to its command line.
  // Throws std::runtime_error when it does not report its port in time.
  TestServerProcess(const std::string& python, const std::string& script,
                    const std::string& directory,
                    const std::vector<std::string>& extra_arguments = {});
  ~TestServerProcess();
  TestServerProcess(const TestServerProcess&) = delete;
  TestServerProcess& operator=(const TestServerProcess&) = delete;

  int port() const { return port_; }
  // "https://" when started with --tls-cert, otherwise "http://".
  std::string url() const {
    return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") +
           std::to_string(port_);
  }

  // GET of `path_and_query` on this server (control and log requests, plain
  // HTTP servers only); returns the body, empty on failure.
  std::string Get(const std::string& path_and_query) const;

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  bool tls_ = false;
};

// A loopback port on which nothing listens (bound once, then released).
int UnusedLoopbackPort();

}  // namespace vel::test

#endif  // VEL_BASE_UPDATE_TEST_SERVER_PROCESS_H_
