// The desktop opener: an address reaches the desktop's handler as its one
// argument, byte for byte, with no shell in between; what is no address is
// refused with a reason, and a handler that cannot start is reported.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/address.h"
#include "platform/desktop_opener.h"

namespace {

class DesktopOpener : public ::testing::Test {
 protected:
  DesktopOpener() {
    log.SetEchoToStderr(false);
    log.AddCallback([this](const std::string& m, const std::string&, platform::LogType) { lines.push_back(m); });
  }
  ~DesktopOpener() override {
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }

  // A stand-in for xdg-open that writes its argument count and arguments to
  // a FIFO, which the test reads without sleeping.
  std::string FakeHandler() {
    char pattern[] = "/tmp/lifesim-opener-XXXXXX";
    const char* made = mkdtemp(pattern);
    EXPECT_NE(made, nullptr);
    dir = made ? made : "";
    fifo = dir + "/out";
    EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string handler = dir + "/handler";
    std::ofstream(handler) << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << fifo << "'\n";
    chmod(handler.c_str(), 0700);
    return handler;
  }
  // What the handler wrote, once it has closed the FIFO; waits at most ten seconds.
  std::string ReadHandlerOutput() {
    const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    EXPECT_GE(fd, 0);
    std::string out;
    for (;;) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 10000) <= 0) {
        ADD_FAILURE() << "the handler never wrote";
        break;
      }
      char buffer[4096];
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n > 0) {
        out.append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0) {
        break;
      }
    }
    close(fd);
    return out;
  }

  platform::Logger log;
  std::vector<std::string> lines;
  std::string dir, fifo;
};

TEST_F(DesktopOpener, TheAddressReachesTheHandlerAsItsOneArgumentUnchanged) {
  // Everything a shell would act on, which must arrive as plain text.
  const std::string address = "https://x.example/?q=$(touch${IFS}pwned);`id`|&'\"*>out#frag";
  platform::DesktopOpener opener(log, FakeHandler());
  opener.Open(address);
  EXPECT_EQ(ReadHandlerOutput(), "1|" + address + "|");
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

struct RefusedCase {
  const char* address;
  const char* reason;
};

TEST_F(DesktopOpener, WhatIsNoAddressIsRefusedWithTheReason) {
  const RefusedCase cases[] = {
      {"", "it is empty"},
      {"org.lifesim.game", "it has no scheme such as https: or market:"},
      {"--help", "it has no scheme such as https: or market:"},
      {"1http://x", "it has no scheme such as https: or market:"},
      {"https:", "it has no scheme such as https: or market:"},
      {":x", "it has no scheme such as https: or market:"},
      {"https://a example", "it contains a space or a control character"},
      {"https://a\texample", "it contains a space or a control character"},
      {"https://a\x7f", "it contains a space or a control character"},
  };
  // A handler that does not exist: any attempt to start it would be logged too.
  platform::DesktopOpener opener(log, "/nonexistent/lifesim-handler");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    lines.clear();
    opener.Open(c.address);
    EXPECT_EQ(lines, std::vector<std::string>{"not opening \"" + std::string(c.address) + "\": " + c.reason});
  }
}

TEST_F(DesktopOpener, AddressesOfEveryKindTheGameOpensAreAccepted) {
  for (const char* address : {"https://play.google.com/store/apps/details?id=org.lifesim.game",
                              "market://details?id=org.lifesim.game", "mailto:?subject=a%20b&body=c",
                              "x-custom+scheme.v2:rest"}) {
    EXPECT_EQ(platform::WhyNotAnAddress(address), "") << address;
  }
}

TEST_F(DesktopOpener, AHandlerThatCannotStartIsReported) {
  platform::DesktopOpener opener(log, "/nonexistent/lifesim-handler");
  opener.Open("https://x.example/");
  EXPECT_EQ(lines, std::vector<std::string>{
                       "cannot open https://x.example/: /nonexistent/lifesim-handler: No such file or directory"});
}

}  // namespace
