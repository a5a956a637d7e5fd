// Crafted metafiles: huge declared sizes drawn at the screen's size or refused within a memory
// limit, object tables bounded by their headers, and records that run short.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "players/picture/FitBitmap.h"
#include "players/picture/metafile/Metafile.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void Append(Bytes& b, const Bytes& more) {
  b.insert(b.end(), more.begin(), more.end());
}

// ---- Windows metafiles ----

struct WmfRecord {
  std::uint16_t function;
  std::vector<std::uint16_t> params;
};

struct WmfHeader {
  bool placeable = true;
  std::uint16_t right = 200, bottom = 100, inch = 192;  // placeable box from (0, 0)
  std::uint16_t objects = 2;
};

Bytes Wmf(const std::vector<WmfRecord>& records, const WmfHeader& h = {}) {
  Bytes b;
  if (h.placeable) {
    Put32(b, 0x9AC6CDD7u);
    Put16(b, 0);
    for (std::uint32_t v : {0u, 0u, std::uint32_t{h.right}, std::uint32_t{h.bottom}}) Put16(b, v);
    Put16(b, h.inch);
    Put32(b, 0);
    Put16(b, 0);
  }
  for (std::uint32_t v : {1u, 9u, 0x300u}) Put16(b, v);
  Put32(b, 0);
  Put16(b, h.objects);
  Put32(b, 0);
  Put16(b, 0);
  for (const WmfRecord& r : records) {
    Put32(b, static_cast<std::uint32_t>(3 + r.params.size()));
    Put16(b, r.function);
    for (std::uint16_t p : r.params) Put16(b, p);
  }
  Put32(b, 3);
  Put16(b, 0);
  return b;
}

constexpr std::uint16_t kRectangle = 0x041B, kSelect = 0x012D, kDelete = 0x01F0;
const WmfRecord kRedBrush{0x02FC, {0, 0x00FF, 0, 0}};
const WmfRecord kNullPen{0x02FA, {5, 0, 0, 0, 0}};
const WmfRecord kWholeRectangle{kRectangle, {100, 200, 0, 0}};  // bottom, right, top, left

// ---- Enhanced metafiles ----

Bytes EmfRecord(std::uint32_t type, const std::vector<std::uint32_t>& params) {
  Bytes b;
  Put32(b, type);
  Put32(b, static_cast<std::uint32_t>(8 + 4 * params.size()));
  for (std::uint32_t p : params) Put32(b, p);
  return b;
}

// Reference device 1000 x 1000 pixels on 100 x 100 mm; the frame in hundredths of a millimetre
// (2540 x 1270 gives 96 x 48 pixels).
Bytes Emf(const std::vector<Bytes>& records, std::uint32_t frameRight = 2540,
          std::uint32_t frameBottom = 1270, std::uint16_t handles = 2) {
  Bytes body;
  for (const Bytes& r : records) Append(body, r);
  Append(body, EmfRecord(14, {0, 16, 20}));
  Bytes b = EmfRecord(1, {0,
                          0,
                          253,
                          126,
                          0,
                          0,
                          frameRight,
                          frameBottom,
                          0x464D4520u,
                          0x10000,
                          static_cast<std::uint32_t>(88 + body.size()),
                          static_cast<std::uint32_t>(records.size() + 2),
                          handles,
                          0,
                          0,
                          0,
                          1000,
                          1000,
                          100,
                          100});
  Append(b, body);
  return b;
}

const Bytes kEmfRedBrushIn1 = EmfRecord(39, {1, 0, 0x000000FF, 0});
const Bytes kEmfNullPen = EmfRecord(37, {0x80000008u});
const Bytes kEmfLeftHalf = EmfRecord(43, {0, 0, 127, 127});

// A packed bitmap's info header: width, height, bits per pixel, compression and colours used.
Bytes DibHeader(std::int32_t width, std::int32_t height, std::uint16_t bits,
                std::uint32_t compression, std::uint32_t colours = 0) {
  Bytes b;
  Put32(b, 40);
  Put32(b, static_cast<std::uint32_t>(width));
  Put32(b, static_cast<std::uint32_t>(height));
  Put16(b, 1);
  Put16(b, bits);
  Put32(b, compression);
  for (std::uint32_t v : {0u, 0u, 0u, colours, 0u}) Put32(b, v);
  return b;
}

// STRETCHDIBITS onto the whole frame of the picture from the given bitmap and pixel bytes.
Bytes EmfStretchDib(const Bytes& header, const Bytes& pixels) {
  const auto bmi = static_cast<std::uint32_t>(header.size());
  const auto bits = static_cast<std::uint32_t>(pixels.size());
  Bytes b = EmfRecord(
      81, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 80, bmi, 80 + bmi, bits, 0, 0x00CC0020u, 253, 126});
  Append(b, header);
  Append(b, pixels);
  b[4] = static_cast<std::uint8_t>(b.size());  // record sizes here stay below 256 bytes
  return b;
}

Bitmap Render(bool wmf, const Bytes& file, const ReductionFor& reduction = {}) {
  return wmf ? RenderWindowsMetafile(file.data(), file.size(), reduction)
             : RenderEnhancedMetafile(file.data(), file.size(), reduction);
}

// ---- Huge declared sizes, in a child with limited address space ----

enum class Outcome { kBitmap, kInvalid, kOutOfMemory, kOtherError, kCrashed };

const char* Name(Outcome o) {
  static const char* const kNames[] = {"bitmap", "EInvalidGraphic", "EOutOfMemory", "other error",
                                       "crash or hang"};
  return kNames[static_cast<int>(o)];
}

// Runs the decode in a forked child limited to 512 MiB of address space and 60 seconds; a
// bitmap must fit in maxSize.
Outcome RenderInChild(bool wmf, const Bytes& file, const ReductionFor& reduction, Size maxSize) {
  const pid_t child = fork();
  if (child == 0) {
    alarm(60);
#if !defined(__SANITIZE_ADDRESS__)
    const rlimit limit{512u << 20, 512u << 20};
    setrlimit(RLIMIT_AS, &limit);
#endif
    try {
      const Bitmap b = Render(wmf, file, reduction);
      const bool fits = b.Width() <= maxSize.width && b.Height() <= maxSize.height;
      _exit(fits ? static_cast<int>(Outcome::kBitmap) : static_cast<int>(Outcome::kOtherError));
    } catch (const EOutOfMemory&) {
      _exit(static_cast<int>(Outcome::kOutOfMemory));
    } catch (const EInvalidGraphic&) {
      _exit(static_cast<int>(Outcome::kInvalid));
    } catch (...) {
      _exit(static_cast<int>(Outcome::kOtherError));
    }
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? static_cast<Outcome>(WEXITSTATUS(status)) : Outcome::kCrashed;
}

TEST(MetafileTest, HugeDeclaredSizesAreDrawnReducedOrRefusedWithinBoundedMemory) {
  // The player's reduction for a 1600 x 1200 screen in proportional mode.
  const ReductionFor screen = [](Size s) { return FitReduction(s, Rect{0, 0, 1600, 1200}, 2); };
  // No placeable header: the size is the first window extent, 32767 x 32767 pixels (34 bytes).
  const Bytes hugeWindow = Wmf({{0x020C, {32767, 32767}}}, {.placeable = false});
  const Bytes hugeBox = Wmf({kRedBrush, {kSelect, {0}}, kWholeRectangle},
                            {.right = 32767, .bottom = 32767, .inch = 1});
  const Bytes thinBox = Wmf({}, {.right = 32767, .bottom = 1, .inch = 1});
  const Bytes hugeFrame = Emf({kEmfLeftHalf}, 0x7FFFFFFF, 0x7FFFFFFF);
  // Embedded bitmaps that declare far more pixels than they hold: uncompressed, skipped; run
  // length encoded (one colour, then pixels), over the picture limit.
  const Bytes hugeDib = Emf({EmfStretchDib(DibHeader(30000, 30000, 24, 0), Bytes(16, 0))});
  const Bytes hugeRle = Emf({EmfStretchDib(DibHeader(30000, 30000, 8, 1, 1), Bytes(16, 0))});
  // A pen as wide as the coordinates allow, dashed, along a line far beyond the picture, in a
  // mapping that magnifies each logical unit 100 times.
  const Bytes widePen = Wmf({{0x020C, {1, 1}},
                             {0x02FA, {1, 32767, 0, 0, 0}},
                             {kSelect, {0}},
                             {0x0214, {0x8000, 0x8000}},
                             {0x0213, {32767, 32767}},
                             {0x0418, {32767, 32767, 0x8000, 0x8000}}},
                            {.right = 100, .bottom = 100, .inch = 96});
  struct Case {
    const char* name;
    bool wmf;
    const Bytes& file;
    bool reduced;
    Outcome expected;
  };
  const Case cases[] = {
      {"window extent, own size", true, hugeWindow, false, Outcome::kOutOfMemory},
      {"window extent, screen size", true, hugeWindow, true, Outcome::kBitmap},
      {"placeable box, own size", true, hugeBox, false, Outcome::kOutOfMemory},
      {"placeable box, screen size", true, hugeBox, true, Outcome::kBitmap},
      {"one pixel high, screen size", true, thinBox, true, Outcome::kBitmap},
      {"frame, own size", false, hugeFrame, false, Outcome::kOutOfMemory},
      {"frame, screen size", false, hugeFrame, true, Outcome::kBitmap},
      {"bitmap larger than its bytes", false, hugeDib, false, Outcome::kBitmap},
      {"run-length bitmap over the limit", false, hugeRle, false, Outcome::kOutOfMemory},
      {"wide dashed pen far outside", true, widePen, false, Outcome::kBitmap},
  };
  for (const Case& c : cases) {
    const Outcome got = RenderInChild(c.wmf, c.file, c.reduced ? screen : ReductionFor{},
                                      c.reduced ? Size{1600, 1600} : Size{100, 100});
    EXPECT_EQ(got, c.expected) << c.name << ": " << Name(got) << ", expected " << Name(c.expected);
  }
}

TEST(MetafileTest, ReducedDrawingKeepsThePicture) {
  const Bytes file = Wmf({kRedBrush,
                          {kSelect, {0}},
                          kNullPen,
                          {kSelect, {1}},
                          {kRectangle, {100, 100, 0, 0}}});  // left half red
  const Bitmap b = Render(true, file, [](Size s) {
    EXPECT_EQ(s, (Size{100, 50}));
    return 0.5;
  });
  ASSERT_EQ(b.GetSize(), (Size{50, 25}));
  EXPECT_EQ(b.PixelAt(10, 12), MakePixel(255, 0, 0));
  EXPECT_EQ(b.PixelAt(40, 12), MakePixel(255, 255, 255));
}

// A polygon that runs round the picture thousands of times would cost far more than a whole
// file may spend, so it is left out; a cheap shape after it is drawn.
TEST(MetafileTest, ShapesCostlierThanTheDrawingAllowanceAreLeftOut) {
  WmfRecord loops{0x0324, {8000}};
  for (int i = 0; i < 2000; ++i) {
    for (std::uint16_t v : {0, 0, 200, 0, 200, 100, 0, 100}) loops.params.push_back(v);
  }
  const Bitmap b = Render(true, Wmf({{0x0106, {2}},                // winding fill
                                     {0x02FC, {0, 0xFF00, 0, 0}},  // green brush
                                     {kSelect, {0}},
                                     kNullPen,
                                     {kSelect, {1}},
                                     loops,
                                     kRedBrush,
                                     {kSelect, {2}},
                                     {kRectangle, {100, 100, 0, 0}}},
                                    {.objects = 3}));
  EXPECT_EQ(b.PixelAt(10, 25), MakePixel(255, 0, 0));
  EXPECT_EQ(b.PixelAt(75, 25), MakePixel(255, 255, 255));
}

// ---- Object tables ----

// Fills a table far larger than any picture needs, frees two slots, and creates a red and a
// green brush, which take them; the table being full, a blue one is dropped. Every record must
// be played, in the order given, for the rectangle to come out red; the old lowest-free-slot
// search made a file like this take minutes.
TEST(MetafileTest, WindowsObjectTableIsBoundedAndFillsItsLowestFreeSlot) {
  constexpr std::uint16_t kObjects = 20000;  // more than the table keeps
  std::vector<WmfRecord> records(kObjects, kNullPen);
  for (std::uint16_t slot : {std::uint16_t{1}, std::uint16_t{7000}}) {
    records.push_back({kDelete, {slot}});
  }
  records.push_back(kRedBrush);                    // slot 1
  records.push_back({0x02FC, {0, 0xFF00, 0, 0}});  // green, slot 7000
  records.push_back({0x02FC, {0, 0, 0x00FF, 0}});  // blue: the table is full, dropped
  records.push_back({kSelect, {1}});
  records.push_back({kSelect, {2}});                  // null pen
  records.push_back({kRectangle, {100, 100, 0, 0}});  // left half red
  records.push_back({kSelect, {7000}});
  records.push_back({kSelect, {65535}});                // outside the table: skipped
  records.push_back({kRectangle, {100, 200, 0, 100}});  // right half green
  const Bitmap b = Render(true, Wmf(records, {.objects = kObjects}));
  EXPECT_EQ(b.PixelAt(10, 25), MakePixel(255, 0, 0));
  EXPECT_EQ(b.PixelAt(90, 25), MakePixel(0, 255, 0));
}

TEST(MetafileTest, ObjectsOutsideTheHeadersTableAreSkipped) {
  // Windows: a header with no objects; the brush has nowhere to go, the white one stays.
  const Bitmap wmf =
      Render(true, Wmf({kRedBrush, {kSelect, {0}}, kNullPen, kWholeRectangle}, {.objects = 0}));
  EXPECT_EQ(wmf.PixelAt(50, 25), MakePixel(255, 255, 255));
  // Enhanced: handles 0 to 1; a brush put at 2 or far beyond is not kept, deleting there does
  // nothing, and the red brush at 1 stays selected.
  const Bitmap emf = Render(
      false,
      Emf({kEmfRedBrushIn1, EmfRecord(37, {1}), kEmfNullPen, EmfRecord(39, {2, 0, 0x00FF00, 0}),
           EmfRecord(39, {0x7FFFFFFF, 0, 0x00FF00, 0}), EmfRecord(37, {2}),
           EmfRecord(37, {0x7FFFFFFF}), EmfRecord(40, {0xFFFFFFFF}), kEmfLeftHalf}));
  EXPECT_EQ(emf.PixelAt(10, 24), MakePixel(255, 0, 0));
}

// ---- Records that run short ----

TEST(MetafileTest, RecordsThatRunPastTheirEndMakeTheFileInvalid) {
  const std::vector<WmfRecord> wmf = {
      {0x0324, {100, 0, 0, 10, 10}},    // polygon of 100 points, 2 given
      {0x0538, {2, 1, 60000, 0, 0}},    // second polygon runs past the record
      {0x0521, {200, 0x4142}},          // text of 200 characters, 2 given
      {0x0A32, {0, 0, 50, 0, 0x4142}},  // extended text, too long
      {0x02FB, {12, 0, 0}},             // font without its fields
      {0x0F43, {0, 0, 0, 0}},           // stretched bitmap without its rectangles
      {0x02FA, {0, 1}},                 // pen without its colour
      {0x020B, {}},                     // window origin without a point
  };
  for (const WmfRecord& r : wmf) {
    EXPECT_THROW(Render(true, Wmf({r})), EInvalidGraphic) << std::hex << r.function;
  }
  const std::vector<Bytes> emf = {
      EmfRecord(87, {0, 0, 0, 0, 1000, 0}),                   // polyline16: 1000 points, 1 given
      EmfRecord(8, {0, 0, 0, 0, 0x40000000, 4, 4}),           // polypolygon: absurd polygon count
      EmfRecord(91, {0, 0, 0, 0, 1, 50, 50, 0}),              // polypolygon16: points missing
      EmfRecord(84, {0, 0, 0, 0, 0, 0, 0, 10, 10, 500, 76}),  // text of 500 characters
      EmfRecord(82, {1, 12}),                                 // font without its fields
      EmfRecord(81, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 80, 40, 120, 0x7FFFFFF0}),  // bits past the end
      EmfRecord(38, {1}),  // pen without its fields
  };
  for (const Bytes& r : emf) {
    EXPECT_THROW(Render(false, Emf({r})), EInvalidGraphic) << static_cast<int>(r[0]);
  }
}

}  // namespace
