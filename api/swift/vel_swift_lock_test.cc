// A BIC test that waits on a service which never answers must not hold up
// the rest of the process: account checks on other threads keep going at
// their pace, the library's own instance answers other threads, and an
// exchange of the data package finishes at once; the
// answer then goes to the new instance. Runs with VELCHECK_CONF naming the
// data directory with the two BIC test packages (SERV0002 loaded at start).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <string>

#include "VelCheck.h"
#include "VelSwift.h"
#include "base/package_object.h"

namespace vel {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A loopback port that takes connections into its backlog and never
// answers them.
class SilentService {
 public:
  SilentService() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(fd_, 8) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      ADD_FAILURE() << "no loopback socket";
    }
    port_ = ntohs(address.sin_port);
  }
  ~SilentService() { ::close(fd_); }

  std::string url() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/biconline/index.cfm";
  }
  // Waits until a client has connected (the connection waits in the
  // backlog); false after `seconds`.
  bool WaitForClient(int seconds) const {
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, seconds * 1000) == 1;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

TEST(VelSwiftLockTest, WaitingBicTestHoldsUpNeitherChecksNorAnExchange) {
  ASSERT_EQ(VelPackage()->Activate("SERV0002.lbd"), kPackageOk)
      << VelPackage()->GetLastError();
  SilentService service;
  setenv("VELCHECK_BIC_URL", service.url().c_str(), 1);
  constexpr int kTimeoutSeconds = 3;
  VelSwiftSetTimeout(kTimeoutSeconds);
  ASSERT_EQ(VelCheckTestBlzKto("10020030", "1234"), 0);

  const Clock::time_point bic_start = Clock::now();
  std::future<int> bic = std::async(std::launch::async, [] {
    return VelSwiftTestBic("MARKDEF1100");
  });
  ASSERT_TRUE(service.WaitForClient(10)) << "the BIC test never connected";

  // One second of account checks while the BIC test waits.
  long checks = 0;
  double slowest = 0;
  const Clock::time_point checks_start = Clock::now();
  while (SecondsSince(checks_start) < 1.0) {
    const Clock::time_point one = Clock::now();
    ASSERT_EQ(VelCheckTestBlzKto("10020030", "1234"), 0);
    slowest = std::max(slowest, SecondsSince(one));
    ++checks;
  }

  // The instance of the BIC service is not held by the waiting test.
  const Clock::time_point instance_start = Clock::now();
  VelSwiftSetTimeout(kTimeoutSeconds);
  const std::string last_error = VelSwiftGetLastError();
  const double instance_seconds = SecondsSince(instance_start);

  const Clock::time_point exchange_start = Clock::now();
  ASSERT_EQ(VelPackage()->Activate("SERV0001.lbd"), kPackageOk)
      << VelPackage()->GetLastError();
  const double exchange_seconds = SecondsSince(exchange_start);
  const bool bic_still_waiting =
      bic.wait_for(std::chrono::seconds(0)) == std::future_status::timeout;

  const int bic_result = bic.get();
  const double bic_seconds = SecondsSince(bic_start);
  std::printf("BIC test waited %.2f s; meanwhile %ld account checks, slowest "
              "%.4f s; exchange of the data package %.4f s\n",
              bic_seconds, checks, slowest, exchange_seconds);

  EXPECT_TRUE(bic_still_waiting) << "the BIC test ended before the checks";
  EXPECT_EQ(bic_result, VEL_SWIFT_NO_CONNECTION);
  EXPECT_GE(bic_seconds, kTimeoutSeconds - 1.0);
  EXPECT_LT(slowest, 0.5);
  EXPECT_GT(checks, 1000);
  EXPECT_LT(exchange_seconds, 1.0);
  EXPECT_LT(instance_seconds, 0.5);
  EXPECT_NE(last_error, "-999");
  // The failure text reached the instance of the new package, and the
  // timeout crossed the exchange.
  EXPECT_STRNE(VelSwiftGetLastError(), "Ok");
  EXPECT_STRNE(VelSwiftGetLastError(), "-999");
  unsetenv("VELCHECK_BIC_URL");
}

}  // namespace
}  // namespace vel
