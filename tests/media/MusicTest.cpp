/*
 * Tests the show window's music with a FakeMciDevice swapped in for the real one. The fake appends
 * each command string and its callback to sent_, and answers status queries from the modes_ queue.
 * Start builds a show with music records m0.mp3 and so on, writes the files that should exist and
 * shows the window, which starts the first track at once. The tests then feed notifications and
 * compare the exact command sequence, drained by TakeCommands. A last test uses the mpv device
 * with two windows.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <algorithm>
#include <deque>
#include <fstream>
#include <memory>
#include <set>

#include "FakeMciDevice.h"
#include "MediaFiles.h"
#include "ShowFixture.h"
#include "NotifySink.h"
#include "host/ShowSaver.h"
#include "platform/MciMpvDevice.h"
#include "players/media/MusicPlayer.h"

namespace {

// A show whose two items are of a kind no player plays, so the music can be watched alone.
ShowData SilentShow() {
  ShowData showData;
  showData.exitOnMouseMove = showData.exitOnClick = showData.exitOnKey = false;
  // Each item is built with a kind of 9.
  for (int i = 0; i < 2; ++i) showData.items.push_back({9, "", "item" + std::to_string(i), ".x"});
  return showData;
}

// A shown window whose music goes to a recording device.
class MusicTest : public ::testing::Test {
 protected:
  // The fake is installed before any window exists, so every command, including the ones sent on
  // showing, goes to it. previous_ keeps the real device until the destructor.
  MusicTest() {
    auto fake = std::make_unique<FakeMciDevice>();
    fake->sent_ = &sent_;
    fake->modes_ = &modes_;
    previous_ = ReplaceMciDevice(std::move(fake));
  }
  ~MusicTest() override {
    // The window goes first so that its closing commands reach the fake while sent_ still exists,
    // and only then is the earlier device put back.
    window_.reset();
    ReplaceMciDevice(std::move(previous_));
  }

  // A silent show with music records m0.mp3 ... that exist unless listed in missing.
  TfrmShowSaver& Start(int tracks, bool random = false, bool preview = false,
                       std::vector<int> missing = {}) {
    ShowData showData = SilentShow();
    showData.randomMusic = random;
    for (int i = 0; i < tracks; ++i) showData.music.push_back({"", Track(i)});
    show_ = std::make_unique<TTestShow>(showData);
    for (int i = 0; i < tracks; ++i) {
      if (std::find(missing.begin(), missing.end(), i) == missing.end())
        WriteText(show_->Folder() + Track(i), "music");
    }
    // Files are written before the window is created, because showing it opens track 0 straight
    // away.
    window_ = std::make_unique<TfrmShowSaver>(nullptr, TShowWindowOptions{show_->PlayerPath(), 0});
    window_->IsPreview = preview;
    window_->setGeometry(0, 0, 320, 240);
    window_->show();
    return *window_;
  }
  static std::string Track(int i) { return "m" + std::to_string(i) + ".mp3"; }
  std::string Open(int i) const { return "Open " + window_->Saver->MusicPath(i) + " alias mid"; }
  std::vector<std::string> TakeCommands() {
    std::vector<std::string> commands;
    for (const auto& sent : sent_) commands.push_back(sent.command);
    sent_.clear();
    return commands;
  }
  // Calls MciNotify directly and skips the event queue. A separate test covers delivery through
  // posted events.
  void Notify(int code) { window_->MciNotify(MciNotifyEvent(code)); }

  std::vector<FakeMciDevice::Sent> sent_;
  std::deque<std::string> modes_;
  std::unique_ptr<MciDevice> previous_;
  std::unique_ptr<TTestShow> show_;
  std::unique_ptr<TfrmShowSaver> window_;
};

using Commands = std::vector<std::string>;

TEST_F(MusicTest, TracksInListOrderWrapAroundAndEachNotifiesTheWindow) {
  struct Case {
    int tracks;
    std::vector<int> order;
  };
  // A single track plays again each time it ends.
  for (const auto& [tracks, order] : {Case{3, {1, 2, 0}}, Case{1, {0, 0}}}) {
    SCOPED_TRACE(testing::Message() << tracks << " tracks");
    window_.reset();
    TfrmShowSaver& window = Start(tracks);
    // Starting always closes whatever was open under the alias before opening track 0 with notify,
    // so its end comes back to the window.
    EXPECT_EQ(TakeCommands(), (Commands{"stop mid", "close mid", Open(0), "Play mid notify"}));
    EXPECT_EQ(window.MusicPlayer->CurrentMusic, 0);
    for (int next : order) {
      Notify(MciNotifyEvent::Successful);
      for (const auto& sent : sent_) EXPECT_EQ(sent.callback, &window);
      // Every end first asks the device for its mode, then closes the old track and opens the
      // next.
      EXPECT_EQ(TakeCommands(), (Commands{"Status mid mode", "stop mid", "close mid", Open(next),
                                          "Play mid notify"}));
      EXPECT_EQ(window.MusicPlayer->CurrentMusic, next);
      // The trace fields have to be back at their resting values after each end.
      EXPECT_EQ(window.TraceLine, "000");
      EXPECT_EQ(window.TraceFunction, "");
    }
  }
}

TEST_F(MusicTest, TheNotificationReachesMciNotifyThroughTheWindowsEvents) {
  TfrmShowSaver& window = Start(2);
  TakeCommands();
  QCoreApplication::postEvent(&window, new MciNotifyEvent(MciNotifyEvent::Successful));
  // Delivering the posted event has to produce the same commands as a direct MciNotify call.
  QCoreApplication::sendPostedEvents(&window);
  EXPECT_EQ(TakeCommands(),
            (Commands{"Status mid mode", "stop mid", "close mid", Open(1), "Play mid notify"}));
}

TEST_F(MusicTest, RandomOrderPicksAnyTrackEachTime) {
  TfrmShowSaver& window = Start(3, /*random=*/true);
  std::set<int> played;
  // Sixty ends with three tracks give enough picks for every track to show up. Only the last two
  // commands are checked, since what precedes them can vary.
  for (int i = 0; i < 60; ++i) {
    ASSERT_GE(window.MusicPlayer->CurrentMusic, 0);
    ASSERT_LT(window.MusicPlayer->CurrentMusic, 3);
    played.insert(window.MusicPlayer->CurrentMusic);
    const Commands commands = TakeCommands();
    ASSERT_GE(commands.size(), 2u);
    EXPECT_EQ(commands[commands.size() - 2], Open(window.MusicPlayer->CurrentMusic));
    EXPECT_EQ(commands.back(), "Play mid notify");
    Notify(MciNotifyEvent::Successful);
  }
  EXPECT_EQ(played.size(), 3u);
}

TEST_F(MusicTest, PreviewSendsNoCommandAtAll) {
  // In preview, no command is sent to the device: not when showing, not on an end, and not on an
  // explicit PlayMusic or ExitSaver.
  TfrmShowSaver& window = Start(2, false, /*preview=*/true);
  Notify(MciNotifyEvent::Successful);
  window.PlayMusic();
  window.ExitSaver();
  EXPECT_TRUE(sent_.empty());
}

TEST_F(MusicTest, WhatANotificationStartsDependsOnItsCodeAndTheDeviceMode) {
  struct Case {
    int code;
    std::deque<std::string> modes;
    Commands expected;  // "next" stands for the commands that start the next track
  };
  // Per the table, a first reply of "stopped" is the only case where the mode is asked just once.
  // The next track starts after Superseded or Failure, but not after Aborted, nor after Successful
  // while the mode is paused or empty. The mode text is matched exactly, so "Stopped" does not
  // count as "stopped".
  const Case cases[] = {
      {MciNotifyEvent::Aborted, {"stopped"}, {"Status mid mode"}},
      {MciNotifyEvent::Aborted, {"playing", "playing"}, {"Status mid mode", "Status mid mode"}},
      {MciNotifyEvent::Superseded,
       {"playing", "playing"},
       {"Status mid mode", "Status mid mode", "next"}},
      {MciNotifyEvent::Failure, {"stopped"}, {"Status mid mode", "next"}},
      {MciNotifyEvent::Successful, {"paused", "paused"}, {"Status mid mode", "Status mid mode"}},
      {MciNotifyEvent::Successful, {"", ""}, {"Status mid mode", "Status mid mode"}},
      {MciNotifyEvent::Successful, {"Stopped", "Playing"}, {"Status mid mode", "Status mid mode"}},
  };
  TfrmShowSaver& window = Start(2);
  for (const auto& c : cases) {
    TakeCommands();
    modes_ = c.modes;
    const int before = window.MusicPlayer->CurrentMusic;
    Notify(c.code);
    Commands expected;
    for (const auto& command : c.expected) {
      if (command != "next") {
        expected.push_back(command);
        continue;
      }
      // Two tracks in list order, so the next is the other one: 0 leads to 1, and 1 leads to 0.
      const int next = (before + 1) % 2;
      for (const auto& step : {std::string("stop mid"), std::string("close mid"), Open(next),
                               std::string("Play mid notify")})
        expected.push_back(step);
    }
    EXPECT_EQ(TakeCommands(), expected) << "code " << c.code << ", first mode " << c.modes.front();
    EXPECT_EQ(window.TraceLine, "000");
  }
}

TEST_F(MusicTest, AMissingFileEndsTheMusicForTheRestOfTheShow) {
  // Track 1 has no file. After track 0 ends, the old track is closed but nothing is opened, yet
  // CurrentMusic still moves on to 1.
  TfrmShowSaver& window = Start(3, false, false, /*missing=*/{1});
  EXPECT_EQ(TakeCommands(), (Commands{"stop mid", "close mid", Open(0), "Play mid notify"}));
  Notify(MciNotifyEvent::Successful);
  EXPECT_EQ(TakeCommands(), (Commands{"Status mid mode", "stop mid", "close mid"}));
  EXPECT_EQ(window.MusicPlayer->CurrentMusic, 1);
  EXPECT_EQ(window.TraceLine, "000");
  EXPECT_EQ(window.TraceFunction, "");
}

// At random, a pick whose file is missing skips to the end of the routine: nothing is opened,
// and the trace ends as after a track that plays.
TEST_F(MusicTest, ARandomPickOfAMissingFileOpensNothingAndEndsTheTrace) {
  TfrmShowSaver& window = Start(2, /*random=*/true, false, /*missing=*/{0, 1});
  // With every file missing, even the first pick only closes the alias.
  EXPECT_EQ(TakeCommands(), (Commands{"stop mid", "close mid"}));
  for (int i = 0; i < 10; ++i) {
    // The trace fields are preset to other values, so the test can see PlayMusic set them back
    // even when it opens nothing.
    window.TraceFunction = "Before";
    window.TraceLine = "9";
    window.PlayMusic();
    EXPECT_EQ(window.TraceFunction, "");
    EXPECT_EQ(window.TraceLine, "000");
    EXPECT_GE(window.MusicPlayer->CurrentMusic, 0);
    EXPECT_LT(window.MusicPlayer->CurrentMusic, 2);
  }
  // Ten picks, and no command at all, because each pick lands on a missing file.
  EXPECT_TRUE(TakeCommands().empty());
}

TEST_F(MusicTest, NoMusicRecordsOpenNothingAndTheEndStopsTheMusic) {
  TfrmShowSaver& window = Start(0);
  // With no music records, both showing and ExitSaver only stop and close the alias.
  EXPECT_EQ(TakeCommands(), (Commands{"stop mid", "close mid"}));
  window.ExitSaver();
  EXPECT_EQ(TakeCommands(), (Commands{"stop mid", "close mid"}));
}

// Two show windows, as on two monitors, on the real device: the window shown last drives the
// music, and only one track ever plays.
TEST(MusicOnTwoMonitors, TheWindowShownLastDrivesTheOnlyTrack) {
  // Tracks at their real pace, so that each track change can be seen.
  auto previous =
      ReplaceMciDevice(std::make_unique<MciMpvDevice>(MpvPlayer::Options{{"ao", "null"}}));
  ShowData showData = SilentShow();
  showData.music = {{"", "a.wav"}, {"", "b.wav"}};
  TTestShow show(showData);
  WriteWav(show.Folder() + "a.wav", 300);
  WriteWav(show.Folder() + "b.wav", 300);
  {
    TfrmShowSaver first(nullptr, TShowWindowOptions{show.PlayerPath(), 0});
    // The last constructor argument is 0 for the first window and 1 for the second.
    TfrmShowSaver second(nullptr, TShowWindowOptions{show.PlayerPath(), 1});
    first.setGeometry(0, 0, 200, 200);
    second.setGeometry(200, 0, 200, 200);
    first.show();
    // One track is already playing after the first window is shown, and it still plays after the
    // second.
    EXPECT_EQ(MciSendString("Status mid mode", nullptr).reply, "playing");
    second.show();
    EXPECT_EQ(MciSendString("Status mid mode", nullptr).reply, "playing");
    // A second open of the alias is refused while a track is open.
    EXPECT_EQ(MciSendString("Open " + show.Folder() + "a.wav alias mid", nullptr).error,
              MciError::DuplicateAlias);
    // The tracks follow each other through the second window: b, a, b ...
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.MusicPlayer->CurrentMusic == 1; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.MusicPlayer->CurrentMusic == 0; }, 10000));
    EXPECT_EQ(first.MusicPlayer->CurrentMusic, 0);
    first.ExitSaver();
    second.ExitSaver();
  }
  // Once both windows have exited, an empty status reply shows that no alias remains open.
  EXPECT_EQ(MciSendString("Status mid mode", nullptr).reply, "");
  ReplaceMciDevice(std::move(previous));
}

}  // namespace
