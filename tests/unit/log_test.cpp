// The log overlay: entries in the pattern "{0}, {1}, {2}" after "\n\t",
// drawn under its "Clear" button, emptied by it; lines of any length and bytes.
#include <thread>

#include "tests/unit/game_fixture.h"

namespace {

class LogOverlay : public lifetest::GameTest {
 protected:
  void SetUp() override {
    Boot();
    MustPress("Log.Clear");
  }
  std::string UI() { return Field("Log.UI").get<std::string>(); }
};

struct EntryCase {
  platform::LogType type;
  const char* stackTrace;
  const char* entry;
};

TEST_F(LogOverlay, EntriesFollowThePatternWithTheTypeName) {
  const EntryCase cases[] = {
      {platform::LogType::Log, "", "\n\tbanner loaded, , Log"},
      {platform::LogType::Warning, "", "\n\tbanner loaded, , Warning"},
      {platform::LogType::Error, "at Load()\nat Main()", "\n\tbanner loaded, at Load()\nat Main(), Error"},
      {platform::LogType::Assert, "", "\n\tbanner loaded, , Assert"},
      {platform::LogType::Exception, "trace", "\n\tbanner loaded, trace, Exception"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    MustPress("Log.Clear");
    log.Write("banner loaded", c.type, c.stackTrace);
    EXPECT_EQ(UI(), c.entry);
  }
}

TEST_F(LogOverlay, EntriesAccumulateAndAreDrawnUnderTheButtonEachFrame) {
  log.Warning("one");
  log.Error("two");
  EXPECT_EQ(UI(), "\n\tone, , Warning\n\ttwo, , Error");
  game->EndFrame();
  EXPECT_EQ(Text("logText"), "\n\n\n\tone, , Warning\n\ttwo, , Error");
  // Frame after frame the label keeps up, whether new entries came or not.
  log.Write("three");
  game->EndFrame();
  game->EndFrame();
  EXPECT_EQ(Text("logText"), "\n\n" + UI());
  EXPECT_EQ(Text("logClearButton"), "Clear");
  const auto r = ui("logClearButton").rect();
  EXPECT_EQ((std::vector<float>{r.x, r.y, r.w, r.h}), (std::vector<float>{10, 10, 50, 30}));
}

TEST_F(LogOverlay, ClearEmptiesTheTextAndTheNextEntryStartsItAgain) {
  log.Write("before");
  game->EndFrame();
  MustPress("Log.Clear");
  EXPECT_EQ(UI(), "");
  EXPECT_EQ(Text("logText"), "\n\n");
  log.Write("after");
  EXPECT_EQ(UI(), "\n\tafter, , Log");
  game->EndFrame();
  EXPECT_EQ(Text("logText"), "\n\n\n\tafter, , Log");
}

// The overlay exists before every other object, so it hears the game's own
// lines from the first start-up step on.
TEST_F(LogOverlay, TheGamesOwnLinesArriveFromStartUpOn) {
  Reopen();  // still no character: the start-up says so
  EXPECT_NE(UI().find("\n\tStart career, , Log"), std::string::npos);
}

TEST_F(LogOverlay, LinesOfOtherThreadsDoNotReachIt) {
  std::thread([this] { log.Write("from the advert thread"); }).join();
  EXPECT_EQ(UI(), "");
}

TEST_F(LogOverlay, CopesWithAnyLengthAndAnyBytes) {
  const std::string bytes("nul\0 \xff\xfe bad \xc3 utf-8 \n\t end", 27);
  const std::string longLine(1 << 20, 'x');
  log.Write(bytes);
  log.Write(longLine);
  EXPECT_EQ(UI(), "\n\t" + bytes + ", , Log" + "\n\t" + longLine + ", , Log");
  game->EndFrame();
  EXPECT_EQ(Text("logText").size(), 2 + UI().size());
  // What the driver answers for it is valid JSON, the broken bytes replaced.
  EXPECT_NO_THROW((void)Field("Log.UI").dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// The log outlives the game; a restarted game's overlay starts empty and
// the closed one hears nothing more.
TEST_F(LogOverlay, AReopenedGameHasAFreshOverlay) {
  log.Write("old run");
  Reopen();
  EXPECT_EQ(UI().find("old run"), std::string::npos);
  log.Write("new run");
  EXPECT_NE(UI().find("\n\tnew run, , Log"), std::string::npos);
}

TEST(LogOverlayConfiguration, WithoutTheOverlayThereIsNoLogPanelAndNoReceiver) {
  platform::MemoryPrefStore store;
  app::Headless world;
  world.log.SetEchoToStderr(false);
  app::Backends backends =
      world.BackendsFor(store, lifetest::TestContent(), {"com.example.lifesim", "lifesim"}, false);
  app::Game game(backends);
  EXPECT_EQ(game.ui().Find("logPanel"), nullptr);
  EXPECT_EQ(game.bindings().FindField("Log.UI"), nullptr);
  world.log.Write("nobody listens");
  game.EndFrame();
}

}  // namespace
