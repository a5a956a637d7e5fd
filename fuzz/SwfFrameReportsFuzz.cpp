// Feeds arbitrary bytes to the frame-reporting copy of a Flash movie. It must either raise one
// of the player's errors or return a copy that is the uncompressed movie through its End tag
// with one report of the movie id and frame number in front of every ShowFrame, and a FileLength
// equal to its size. The movie id follows the input's size, through every number of digits.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "players/swf/SwfFile.h"
#include "players/swf/SwfFrameReports.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Check(bool holds) {
  if (!holds) std::abort();
}

Bytes Report(std::uint32_t movieId, int frame) {
  const std::string text = std::string("FSCommand:frame") + '\0' + std::to_string(movieId) + ':' +
                           std::to_string(frame) + '\0';
  const auto actionLength = static_cast<std::uint8_t>(text.size());
  Bytes out{static_cast<std::uint8_t>((1 + 2 + actionLength + 1) | kTagDoAction << 6),
            kTagDoAction >> 2, 0x83, actionLength, 0};
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
  return out;
}

// The copy with its reports taken out again; aborts when a ShowFrame lacks its report.
Bytes WithoutReports(const Bytes& copy, std::uint32_t movieId) {
  const std::size_t first = FirstTagOffset(copy);
  Bytes out(copy.begin(), copy.begin() + static_cast<std::ptrdiff_t>(first));
  std::size_t lastTag = out.size();
  int frame = 0;
  for (std::size_t pos = first;;) {
    const SwfTag tag = ReadTag(copy, pos);
    if (tag.code == kTagShowFrame) {
      const Bytes report = Report(movieId, frame++);
      Check(Bytes(out.begin() + static_cast<std::ptrdiff_t>(lastTag), out.end()) == report);
      out.resize(lastTag);
    }
    lastTag = out.size();
    out.insert(out.end(), copy.begin() + static_cast<std::ptrdiff_t>(tag.start),
               copy.begin() + static_cast<std::ptrdiff_t>(tag.End()));
    if (tag.code == kTagEnd) {
      Check(tag.End() == copy.size());
      return out;
    }
    pos = tag.End();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Bytes movie(data, data + size);
  const std::uint32_t movieId = 0xFFFFFFFFu >> (size % 32);
  FrameReportedSwf copy;
  try {
    copy = WithFrameReports(movie, movieId);
  } catch (const Exception&) {
    return 0;
  }
  if (!copy.reportsFrames) return 0;
  Check(ReadU32(copy.data, 4) == copy.data.size());
  const Bytes source = UncompressedSwf(movie);
  const Bytes stripped = WithoutReports(copy.data, movieId);
  Check(stripped.size() <= source.size());
  Check(std::equal(stripped.begin() + 8, stripped.end(), source.begin() + 8));
  Check(std::equal(stripped.begin(), stripped.begin() + 4, source.begin()));
  return 0;
}
