#pragma once

#include <cstdint>
#include <vector>

// The copy of a movie that the Flash control hands to its player. Every frame of an
// ActionScript 1 or 2 movie's main timeline reports its index (0 for the first frame) through
// fscommand("frame", "<movieId>:<index>"), from a DoAction tag placed just before the frame's
// ShowFrame tag. The movie id is the caller's number for this copy: it tells a late report of
// an earlier copy from those of the current one.
// ActionScript 3 movies ignore such scripts, and LZMA ("ZWS") movies cannot be rewritten here:
// those come back unchanged and the caller estimates the frame from the elapsed time.
struct FrameReportedSwf {
  std::vector<std::uint8_t> data;
  bool reportsFrames = false;
};

inline constexpr const char* kFrameReportCommand = "frame";

// Raises the errors of a damaged movie (see SwfFile.h and SwfStream.h) for "FWS" and "CWS"
// movies, and EOutOfMemory when the copy would exceed kMaxSwfLength. The copy is measured
// before it is made: besides the movie itself, only the copy is held in memory.
FrameReportedSwf WithFrameReports(std::vector<std::uint8_t> movie, std::uint32_t movieId);
