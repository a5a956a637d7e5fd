#include "players/picture/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/Errors.h"

namespace {

// Weights are fixed-point numbers whose sum over one destination pixel is kOne.
constexpr int kWeightBits = 12;
constexpr std::uint32_t kOne = 1u << kWeightBits;

// The source pixels and weights of every destination pixel along one axis, flattened:
// destination i reads count[i] taps starting at first[i] in index/weight.
struct Taps {
  std::vector<std::int32_t> first;
  std::vector<std::int32_t> count;
  std::vector<std::int32_t> index;
  std::vector<std::uint32_t> weight;
};

// Rounds the real weights of one destination pixel to fixed point so that they add up to kOne
// exactly, giving the remainder to the largest.
void AddTaps(Taps& taps, std::int32_t start, const std::vector<double>& w) {
  taps.first.push_back(static_cast<std::int32_t>(taps.index.size()));
  double total = 0;
  for (double v : w) total += v;
  std::uint32_t sum = 0;
  std::size_t largest = taps.index.size();
  double largestWeight = -1;
  for (std::size_t k = 0; k < w.size(); ++k) {
    const auto q = static_cast<std::uint32_t>(std::lround(w[k] / total * kOne));
    if (w[k] > largestWeight) {
      largestWeight = w[k];
      largest = taps.index.size();
    }
    taps.index.push_back(start + static_cast<std::int32_t>(k));
    taps.weight.push_back(q);
    sum += q;
  }
  taps.weight[largest] += kOne - sum;
  taps.count.push_back(static_cast<std::int32_t>(w.size()));
}

Taps MakeTaps(std::int32_t srcLength, std::int32_t destLength) {
  Taps taps;
  const double scale = static_cast<double>(srcLength) / destLength;
  std::vector<double> w;
  for (std::int32_t i = 0; i < destLength; ++i) {
    w.clear();
    if (scale > 1.0) {
      // Reduction: the destination pixel covers the source span [i * scale, (i + 1) * scale).
      const double lo = i * scale;
      const double hi = std::min<double>((i + 1) * scale, srcLength);
      const auto start = static_cast<std::int32_t>(lo);
      for (auto s = start; s < hi && s < srcLength; ++s) {
        w.push_back(std::min<double>(s + 1, hi) - std::max<double>(s, lo));
      }
      if (w.empty()) w.push_back(1.0);
      AddTaps(taps, std::min(start, srcLength - 1), w);
    } else {
      // Enlargement or same size: linear between the two source centres around this centre.
      const double x = std::clamp((i + 0.5) * scale - 0.5, 0.0, srcLength - 1.0);
      const auto x0 = static_cast<std::int32_t>(x);
      const double f = x - x0;
      if (f <= 0 || x0 + 1 >= srcLength) {
        w.push_back(1.0);
      } else {
        w.push_back(1.0 - f);
        w.push_back(f);
      }
      AddTaps(taps, x0, w);
    }
  }
  return taps;
}

// The horizontal pass for one source row of pixels of kBytes bytes: dw pixels of four 16-bit
// channels with 8 extra bits, the fourth 0 for 3-byte pixels. All four bytes of a 4-byte pixel
// are summed alike, which lets the compiler use vector instructions; the fourth is dropped at
// the end.
template <int kBytes>
void ResampleRow(const std::uint8_t* row, const Taps& xs, std::uint16_t* out, std::int32_t dw) {
  constexpr int kShift = kWeightBits - 8;
  constexpr std::uint32_t kHalf = 1u << (kShift - 1);
  for (std::int32_t i = 0; i < dw; ++i, out += 4) {
    std::uint32_t acc[4] = {kHalf, kHalf, kHalf, kHalf};
    const auto first = static_cast<std::size_t>(xs.first[static_cast<std::size_t>(i)]);
    const auto last = first + static_cast<std::size_t>(xs.count[static_cast<std::size_t>(i)]);
    for (std::size_t k = first; k < last; ++k) {
      const std::uint8_t* p = row + kBytes * static_cast<std::size_t>(xs.index[k]);
      const std::uint32_t w = xs.weight[k];
      for (int c = 0; c < kBytes; ++c) acc[c] += p[c] * w;
    }
    for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint16_t>(acc[c] >> kShift);
  }
}

// Horizontally scaled source rows, kept only while the vertical pass may still read them. Each
// destination row reads its rows in increasing order and uses each at once; the next one starts
// again at most at the two rows read last (an enlargement reads the same pair again), so a ring
// of two rows holds every row that is read twice, however far a reduction spans.
class RowRing {
 public:
  RowRing(const RowSource& source, const Taps& xs, std::int32_t dw)
      : source_(source),
        xs_(xs),
        dw_(dw),
        lanes_(4 * static_cast<std::size_t>(dw)),
        rows_(kDepth * lanes_) {}
  const std::uint16_t* Row(std::int32_t y) {
    std::uint16_t* slot = rows_.data() + static_cast<std::size_t>(y) % kDepth * lanes_;
    if (y >= next_) {
      next_ = y + 1;
      const std::uint8_t* row = source_.row(y);
      if (source_.bytesPerPixel == 3) {
        ResampleRow<3>(row, xs_, slot, dw_);
      } else {
        ResampleRow<4>(row, xs_, slot, dw_);
      }
    }
    return slot;
  }
  std::size_t Lanes() const { return lanes_; }

 private:
  const RowSource& source_;
  const Taps& xs_;
  std::int32_t dw_;
  std::size_t lanes_;
  static constexpr std::size_t kDepth = 2;
  std::int32_t next_ = 0;  // rows below this one have been scaled
  std::vector<std::uint16_t> rows_;
};

// The destination rows [from, to) of the block: one thread's share, with the buffers it works
// in, all allocated before any thread starts.
class Band {
 public:
  Band(const RowSource& source, const Taps& xs, const Taps& ys, std::int32_t from,
       std::int32_t to)
      : ring_(source, xs, static_cast<std::int32_t>(xs.count.size())),
        ys_(ys),
        from_(from),
        to_(to),
        acc_(ring_.Lanes()) {}

  void Run(Bitmap& dest, const Rect& block) {
    constexpr int kShift = kWeightBits + 8;
    constexpr std::uint32_t kHalf = 1u << (kShift - 1);
    const std::size_t lanes = ring_.Lanes();
    std::uint32_t* const acc = acc_.data();
    for (std::int32_t j = from_; j < to_; ++j) {
      std::fill(acc, acc + lanes, kHalf);
      const auto first = static_cast<std::size_t>(ys_.first[static_cast<std::size_t>(j)]);
      const auto last = first + static_cast<std::size_t>(ys_.count[static_cast<std::size_t>(j)]);
      for (std::size_t k = first; k < last; ++k) {
        const std::uint16_t* in = ring_.Row(ys_.index[k]);
        const std::uint32_t w = ys_.weight[k];
        for (std::size_t i = 0; i < lanes; ++i) acc[i] += in[i] * w;
      }
      // Whole pixels are written, so that the loop needs no byte stores that might land in acc.
      Pixel* out = dest.Row(block.top + j) + block.left;
      for (std::size_t i = 0; i < lanes; i += 4) {
        out[i / 4] = acc[i] >> kShift | (acc[i + 1] >> kShift) << 8 | (acc[i + 2] >> kShift) << 16;
      }
    }
  }

 private:
  RowRing ring_;
  const Taps& ys_;
  std::int32_t from_, to_;
  std::vector<std::uint32_t> acc_;
};

// Source and destination pixels one thread handles at least; below twice this a block is
// scaled on the calling thread alone.
constexpr std::int64_t kPixelsPerThread = std::int64_t{1} << 20;
constexpr unsigned kMaxThreads = 8;

std::int32_t BandCount(Size source, std::int32_t dw, std::int32_t dh) {
  const std::int64_t pixels = std::int64_t{source.width} * source.height + std::int64_t{dw} * dh;
  const std::int64_t cores = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(pixels / kPixelsPerThread, 1, std::min<std::int64_t>(cores, dh)));
}

}  // namespace

void ResampleRowsInto(const RowSource& source, Bitmap& dest, const Rect& block) {
  if (block.IsEmpty() || source.size.width <= 0 || source.size.height <= 0) return;
  if (!(dest.Bounds().Intersected(block) == block)) {
    throw EInvalidOperation("Resampling outside the destination bitmap");
  }
  const auto dw = static_cast<std::int32_t>(block.Width());
  const auto dh = static_cast<std::int32_t>(block.Height());
  const Taps xs = MakeTaps(source.size.width, dw);
  const Taps ys = MakeTaps(source.size.height, dh);
  const std::int32_t count = BandCount(source.size, dw, dh);
  std::vector<Band> bands;
  bands.reserve(static_cast<std::size_t>(count));
  for (std::int32_t b = 0; b < count; ++b) {
    bands.emplace_back(source, xs, ys, static_cast<std::int32_t>(std::int64_t{dh} * b / count),
                       static_cast<std::int32_t>(std::int64_t{dh} * (b + 1) / count));
  }
  std::vector<std::jthread> helpers;
  helpers.reserve(bands.size());
  for (std::size_t b = 1; b < bands.size(); ++b) {
    try {
      helpers.emplace_back([&band = bands[b], &dest, &block] { band.Run(dest, block); });
    } catch (const std::system_error&) {
      bands[b].Run(dest, block);  // no thread to spare: this one does the share
    }
  }
  bands.front().Run(dest, block);
}

void ResampleInto(const Bitmap& src, Bitmap& dest, const Rect& block) {
  if (src.IsEmpty()) return;
  const RowSource rows{src.GetSize(), 4, [&src](std::int32_t y) {
                         return reinterpret_cast<const std::uint8_t*>(src.Row(y));
                       }};
  ResampleRowsInto(rows, dest, block);
}
