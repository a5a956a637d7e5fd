#pragma once

#include <QAbstractEventDispatcher>
#include <QObject>
#include <QTest>
#include <QWidget>
#include <dirent.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <unistd.h>

#include "platform/MciMpv.h"
#include "players/web/FlashControl.h"

// What a show window keeps alive while it plays: the process's media players and Flash pages,
// the objects below the window and the timers they run, and the process's open descriptors.
// A show that plays on for hours must hold as many after its thirtieth item as after its first.
struct LiveCounts {
  int mpvPlayers = 0;
  int flashPages = 0;
  int objects = 0;
  int timers = 0;
  int descriptors = 0;
  bool operator==(const LiveCounts&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const LiveCounts& c) {
  return out << "{mpv " << c.mpvPlayers << ", Flash pages " << c.flashPages << ", objects "
             << c.objects << ", timers " << c.timers << ", descriptors " << c.descriptors << "}";
}

// The process's open descriptors, leaving out the one that reads their list and, when a folder
// is given, those open on files in it (counted in inFolder).
inline int OpenDescriptors(const std::string& folder = {}, int* inFolder = nullptr) {
  const std::unique_ptr<DIR, int (*)(DIR*)> list(opendir("/proc/self/fd"), closedir);
  int count = 0;
  while (const dirent* entry = readdir(list.get())) {
    if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == dirfd(list.get())) continue;
    char target[4096] = {};
    const std::string link = std::string("/proc/self/fd/") + entry->d_name;
    const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
    if (!folder.empty() && length > 0 && std::string(target, length).starts_with(folder)) {
      if (inFolder) ++*inFolder;
      continue;
    }
    ++count;
  }
  return count;
}

// itemFolder: the show's folder, whose item files a video player may hold open for the current
// and the next item at the moment of counting; they are counted apart (in itemFiles).
inline LiveCounts CountLive(const QWidget& window, const std::string& itemFolder = {},
                            int* itemFiles = nullptr) {
  LiveCounts counts{MpvPlayer::Live(), TFlashControl::LivePages(), 0, 0, 0};
  auto* dispatcher = QAbstractEventDispatcher::instance();
  const auto objects = window.findChildren<QObject*>();
  counts.objects = int(objects.size());
  for (QObject* object : objects) counts.timers += int(dispatcher->registeredTimers(object).size());
  counts.descriptors = OpenDescriptors(itemFolder, itemFiles);
  return counts;
}

// Lets a show of itemCount items in order play `items` more, watching its current item index;
// false when one of them took longer than timeoutMs to start.
inline bool PlayItems(const std::int32_t& currentItem, int itemCount, int items,
                      int timeoutMs = 20000) {
  for (int i = 0; i < items; ++i) {
    const int next = (currentItem + 1) % itemCount;
    if (!QTest::qWaitFor([&] { return currentItem == next; }, timeoutMs)) return false;
  }
  return true;
}
