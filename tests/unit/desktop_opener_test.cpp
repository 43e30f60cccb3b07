// The desktop opener: an address reaches the desktop's handler as its one
// argument, byte for byte, with no shell in between; the store app's
// addresses reach it as their web pages; and every way it can fail (no
// address, no handler, a handler that fails) waits, in plain words, for the
// window to tell the player.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/address.h"
#include "platform/desktop/desktop_opener.h"

namespace {

using Failure = platform::DesktopOpener::Failure;

class DesktopOpener : public ::testing::Test {
 protected:
  DesktopOpener() {
    log.SetEchoToStderr(false);
    log.AddCallback([this](const std::string& m, const std::string&, platform::LogType) { lines.push_back(m); });
    char pattern[] = "/tmp/lifesim-opener-XXXXXX";
    const char* made = mkdtemp(pattern);
    EXPECT_NE(made, nullptr);
    dir = made ? made : "";
    fifo = dir + "/out";
    EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  }
  ~DesktopOpener() override {
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }

  // A stand-in for xdg-open running the shell commands `body`.
  std::string Handler(const std::string& body) {
    const std::string handler = dir + "/handler" + std::to_string(++handlers);
    std::ofstream(handler) << "#!/bin/sh\n" << body << "\n";
    chmod(handler.c_str(), 0700);
    return handler;
  }
  // One that writes its argument count and arguments to the FIFO, which the test reads without sleeping.
  std::string Recorder() { return Handler("printf '%s|' \"$#\" \"$@\" > '" + fifo + "'"); }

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
  int handlers = 0;
};

TEST_F(DesktopOpener, TheAddressReachesTheHandlerAsItsOneArgumentUnchanged) {
  // Everything a shell would act on, which must arrive as plain text.
  const std::string address = "https://x.example/?q=$(touch${IFS}pwned);`id`|&'\"*>out#frag";
  platform::DesktopOpener opener(log, {}, Recorder());
  opener.Open(address);
  EXPECT_EQ(ReadHandlerOutput(), "1|" + address + "|");
  opener.WaitForHandlers();
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(opener.failure());
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(DesktopOpener, TheStoreAppsAddressesOpenAsTheirWebPages) {
  const platform::DesktopOpener::WebForm web{"market://details?id=", "https://store.example/details?id="};
  const struct {
    const char* asked;
    const char* handed;
  } cases[] = {
      {"market://details?id=org.lifesim.game", "https://store.example/details?id=org.lifesim.game"},
      {"market://search?q=lifesim", "market://search?q=lifesim"},  // no web form: as it is
      {"https://lifesim.example.org/privacy.html", "https://lifesim.example.org/privacy.html"},
  };
  platform::DesktopOpener opener(log, {web}, Recorder());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(opener.WebAddress(c.asked), c.handed);
    opener.Open(c.asked);
    EXPECT_EQ(ReadHandlerOutput(), std::string("1|") + c.handed + "|");
  }
}

struct RefusedCase {
  const char* address;
  const char* reason;
};

TEST_F(DesktopOpener, WhatIsNoAddressIsRefusedAndThePlayerToldWhy) {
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
  // A handler that does not exist: any attempt to start it would be told differently.
  platform::DesktopOpener opener(log, {}, "/nonexistent/lifesim-handler");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    lines.clear();
    opener.Open(c.address);
    EXPECT_EQ(lines, std::vector<std::string>{"not opening \"" + std::string(c.address) + "\": " + c.reason});
    const auto failure = opener.failure();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->address, c.address);
    EXPECT_EQ(failure->why, "It is not an address: " + std::string(c.reason) + ".");
    opener.DismissFailure();
    EXPECT_FALSE(opener.failure());
  }
}

TEST_F(DesktopOpener, AddressesOfEveryKindTheGameOpensAreAccepted) {
  for (const char* address : {"https://play.google.com/store/apps/details?id=org.lifesim.game",
                              "market://details?id=org.lifesim.game", "mailto:?subject=a%20b&body=c",
                              "x-custom+scheme.v2:rest"}) {
    EXPECT_EQ(platform::WhyNotAnAddress(address), "") << address;
  }
}

TEST_F(DesktopOpener, AHandlerThatIsMissingOrFailsIsToldInPlainWords) {
  const struct {
    const char* name;
    std::string program;
    const char* why;  // empty: opened
  } cases[] = {
      {"missing", "/nonexistent/lifesim-handler",
       "This computer has no program that opens addresses (/nonexistent/lifesim-handler, from the package xdg-utils)."},
      {"nothing handles it", Handler("exit 3"), "No program on this computer can open this kind of address."},
      {"the browser failed", Handler("exit 4"), "The program that should open it reported a failure."},
      {"refused", Handler("exit 1"), "The desktop could not open it."},
      {"killed", Handler("kill -9 $$"), "The program that should open it stopped unexpectedly."},
      {"opened", Handler("exit 0"), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<int> wakes{0};
    platform::DesktopOpener opener(log, {}, c.program);
    opener.OnFailure([&wakes] { ++wakes; });
    opener.Open("https://x.example/");
    opener.WaitForHandlers();
    const auto failure = opener.failure();
    if (std::string(c.why).empty()) {
      EXPECT_FALSE(failure);
      EXPECT_EQ(wakes, 0);
      continue;
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->address, "https://x.example/");
    EXPECT_EQ(failure->why, c.why);
    EXPECT_EQ(wakes, 1);
  }
}

TEST_F(DesktopOpener, TheGameDoesNotWaitForAHandlerThatRunsOn) {
  // The handler runs until the test lets it go, as xdg-open may run as long as the browser.
  const std::string gate = dir + "/gate";
  ASSERT_EQ(mkfifo(gate.c_str(), 0600), 0);
  platform::DesktopOpener opener(log, {}, Handler("read line < '" + gate + "'; exit 3"));
  opener.Open("https://x.example/");
  EXPECT_FALSE(opener.failure());  // Open returned with the handler still running
  std::ofstream(gate) << "go\n";
  opener.WaitForHandlers();
  ASSERT_TRUE(opener.failure());
  EXPECT_EQ(opener.failure()->why, "No program on this computer can open this kind of address.");
}

}  // namespace
