/*
 * Starts the update server script as a child process and learns its port from the first line the
 * child writes to stdout, read through a pipe. Port 0 and a 300-second lifetime go on the command
 * line, so the script picks the port and ends on its own. The destructor stops the child with
 * SIGTERM and then SIGKILL. Get sends control and log requests through the product's HTTP client,
 * and UnusedLoopbackPort supplies a port for connection-failure tests.
 */
#include "base/update/test_server_process.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>

#include "base/test_support/exec_arguments.h"
#include "base/update/http_client.h"

namespace vel::test {

TestServerProcess::TestServerProcess(
    const std::string& python, const std::string& script,
    const std::string& directory,
    const std::vector<std::string>& extra_arguments) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
  std::vector<std::string> arguments = {python, script, "--port", "0",
                                        "--dir", directory, "--lifetime",
                                        "300"};
  arguments.insert(arguments.end(), extra_arguments.begin(),
                   extra_arguments.end());
  // Any "--tls-cert" among the extra arguments switches url() to https.
  for (const std::string& a : extra_arguments) tls_ = tls_ || a == "--tls-cert";
  const std::vector<char*> argv = ExecArguments(arguments);
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::dup2(pipe_fds[1], STDOUT_FILENO);
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipe_fds[1]);
  // Read the "PORT n" line, waiting at most 20 seconds.
  std::string line;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (line.find('\n') == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    pollfd p{pipe_fds[0], POLLIN, 0};
    // Polls in 200 ms slices so the loop re-checks the 20-second deadline. A timeout or poll error
    // simply retries until then.
    if (::poll(&p, 1, 200) <= 0) continue;
    char buffer[64];
    const ssize_t n = ::read(pipe_fds[0], buffer, sizeof(buffer));
    // End of file or a read error means the child exited or closed stdout before writing a whole
    // line.
    if (n <= 0) break;
    line.append(buffer, static_cast<size_t>(n));
  }
  ::close(pipe_fds[0]);
  // The port is taken only from a line starting with "PORT ". Otherwise port_ stays 0, and the
  // child is killed and reaped, with the partial output in the exception text.
  if (line.rfind("PORT ", 0) == 0) port_ = std::atoi(line.c_str() + 5);
  if (port_ <= 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    throw std::runtime_error("update server did not start: " + line);
  }
}

TestServerProcess::~TestServerProcess() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  // Waits up to 50 × 100 ms, about five seconds, for SIGTERM to work. Then it kills the child and
  // waits, blocking, so it is reaped.
  for (int i = 0; i < 50; ++i) {
    if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
    ::usleep(100000);
  }
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
}

std::string TestServerProcess::Get(const std::string& path_and_query) const {
  THttpRequest request;
  request.url = url() + path_and_query;
  request.timeout_ms = 10000;
  THttpResult result = PerformHttpRequest(request);
  // Only transport errors yield an empty string. A body returned with a non-200 status is passed
  // through unchanged.
  return result.error == TTransportError::kNone ? result.body : "";
}

int UnusedLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free loopback port, which getsockname reads back. The function
  // returns 0 if bind or getsockname fails, and closing the socket leaves nothing listening there.
  address.sin_port = 0;
  socklen_t size = sizeof(address);
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

}  // namespace vel::test
