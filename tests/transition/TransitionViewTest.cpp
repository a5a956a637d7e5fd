// The control: defaults and writers, picture placement, painting (background modes, frame,
// nearest-pixel sampling), clearing, sizing, the mouse and the stored description.
#include <QEnterEvent>
#include <QPaintEngine>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <limits>

#include "platform/Errors.h"
#include "transition/DevicePixels.h"
#include "transition/PictureRect.h"
#include "transition/StoredProperties.h"
#include "transition/TileGraphic.h"
#include "transition/TransitionTestSupport.h"

namespace {

// A paint device that records where images are drawn, in the painter's coordinates.
class RecordingEngine : public QPaintEngine {
 public:
  // Claiming every feature lets the painter hand each drawing call straight to this engine, so
  // drawImage sees the same rectangles the code under test asked for.
  RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  // Pixmaps are not recorded, so the tiling test sees only what is drawn as QImage.
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  // Only the target rectangle is kept, rounded to whole pixels by toRect; the source rectangle and
  // conversion flags are ignored.
  void drawImage(const QRectF& rect, const QImage&, const QRectF&,
                 Qt::ImageConversionFlags) override {
    images.push_back(rect.toRect());
  }
  Type type() const override { return QPaintEngine::User; }
  // Rectangles are kept in drawing order, and the tiling test compares the whole vector, so both
  // the order and the count of draws must match.
  std::vector<QRect> images;
};

class RecordingDevice : public QPaintDevice {
 public:
  RecordingDevice(int width, int height) : width_(width), height_(height) {}
  // paintEngine is const but the painter draws through the engine it returns, which is why the
  // engine is a mutable member.
  QPaintEngine* paintEngine() const override { return &engine; }
  // Size comes from the constructor, the scaled pixel ratio is the scale factor itself (a ratio of
  // one), the depth is 32 bits, the colour count is 0 and every other metric answers 96.
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth:
        return width_;
      case PdmHeight:
        return height_;
      case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
      case PdmDepth:
        return 32;
      default:
        return metric == PdmNumColors ? 0 : 96;
    }
  }
  mutable RecordingEngine engine;

 private:
  int width_;
  int height_;
};

// Runs a manual transition to 100 so that the view shows the picture.
void Show(TTransitionView& view, const QImage& picture) {
  // Manual mode lets the test move progress itself; after full progress and a stop, the view is
  // idle with the picture on screen, which frameLine and the later paint tests depend on.
  view.SetManual(true);
  view.Picture().SetGraphic(picture);
  view.StartTransition();
  view.SetProgress(100);
  view.StopTransition();
}

QImage Grab(TTransitionView& view) {
  // Converting to RGB32 makes every grabbed pixel opaque, so pixelColor can be compared with plain
  // QColors whatever format grab produced.
  return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A background whose every pixel tells where it lies: (x, y, 77).
QImage Gradient(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    // x and y wrap at 256, so an image wider or taller than 256 repeats colours; the checked
    // points in backgroundModes all stay below that.
    for (int x = 0; x < width; ++x) image.setPixelColor(x, y, QColor(x % 256, y % 256, 77));
  }
  return image;
}

}  // namespace

class TransitionViewTest : public QObject {
  Q_OBJECT

 private slots:
  void defaults() {
    TTransitionView view;
    QCOMPARE(view.BgMode(), bmTiled);
    QCOMPARE(view.Delay(), 40);
    QCOMPARE(view.Step(), 4);
    QCOMPARE(view.Style(), 51);
    QCOMPARE(view.StyleName(), QString("Appear and Contract to middle"));
    QVERIFY(view.OverDraw());
    QVERIFY(view.Threaded());
    QVERIFY(!view.Manual() && !view.Reverse() && !view.ExactTiming() && !view.Running());
    QVERIFY(!view.Center() && !view.Stretch() && !view.Proportional());
    // The frame colour keeps its full stored value, top byte included.
    QCOMPARE(view.FrameColor(), TColor{0xFF00000A});
    QCOMPARE(view.FrameWidth(), 0);
    QCOMPARE(view.ThreadPriority(), tpNormal);
    QCOMPARE(view.size(), QSize(100, 100));
    // Before any picture has been shown there is nothing placed, so the display rectangle is
    // empty.
    QCOMPARE(view.DisplayRect(), QRect());
    QVERIFY(view.ScreenImage().isNull());
  }

  void writersKeepValuesInRange() {
    TTransitionView view;
    // Step is clamped into 1..100: 1000 becomes 100 and 0 becomes 1.
    view.SetStep(1000);
    QCOMPARE(view.Step(), 100);
    view.SetStep(0);
    QCOMPARE(view.Step(), 1);
    // 172 is refused and the style stays 51, while 171 is accepted as the highest style.
    view.SetStyle(172);
    QCOMPARE(view.Style(), 51);
    view.SetStyle(171);
    QCOMPARE(view.Style(), 171);
    // A negative frame width becomes 0.
    view.SetFrameWidth(-3);
    QCOMPARE(view.FrameWidth(), 0);
  }

  void styleByName_data() {
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("after");
    // Names match without regard to case: "custom" finds style 0, named "Custom".
    QTest::newRow("custom, small letters") << 51 << "custom" << 0;
    // Styles 18 and 33 share this name (see styleNameOfStyleThirtyThree), and the lookup picks 18,
    // the lower number.
    QTest::newRow("first of two equal names") << 51 << "eXPAND from BOTTOM" << 18;
    // An unknown name leaves the style as it was, here 7.
    QTest::newRow("unknown name") << 7 << "Expand sideways" << 7;
    QTest::newRow("fade") << 51 << "Fade" << 118;
  }
  void styleByName() {
    QFETCH(int, before);
    QFETCH(QString, name);
    QFETCH(int, after);
    TTransitionView view;
    view.SetStyle(before);
    view.SetStyleName(name);
    // int{} gives both sides of QCOMPARE the same type.
    QCOMPARE(int{view.Style()}, after);
  }

  void styleNameOfStyleThirtyThree() {
    TTransitionView view;
    view.SetStyle(33);
    QCOMPARE(view.StyleName(), QString("Expand from bottom"));
    view.SetStyle(0);
    QCOMPARE(view.StyleName(), QString("Custom"));
  }

  void pictureRect_data() {
    QTest::addColumn<QSize>("client");
    QTest::addColumn<int>("frame");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("center");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<bool>("proportional");
    QTest::addColumn<QRect>("expected");
    const QSize area(400, 400);
    // Proportional only shrinks a picture that is too big; a small one keeps its size unless
    // Stretch is also set.
    QTest::newRow("small proportional keeps its size")
        << area << 0 << QSize(200, 100) << false << false << true << QRect(0, 0, 200, 100);
    QTest::newRow("small proportional stretched")
        << area << 0 << QSize(200, 100) << false << true << true << QRect(0, 0, 400, 200);
    // Centring splits the free space: x = (400 − 200) / 2 = 100, y = (400 − 100) / 2 = 150.
    QTest::newRow("small proportional centred")
        << area << 0 << QSize(200, 100) << true << false << true << QRect(100, 150, 200, 100);
    QTest::newRow("stretched proportional centred")
        << area << 0 << QSize(200, 100) << true << true << true << QRect(0, 100, 400, 200);
    QTest::newRow("large proportional shrinks")
        << area << 0 << QSize(1000, 500) << false << false << true << QRect(0, 0, 400, 200);
    // 300 × 900 scaled to height 400 gives width 300 × 400 / 900 = 133.3, kept as 133, and x =
    // (400 − 133) / 2 = 133.5, kept as 133.
    QTest::newRow("tall proportional shrinks")
        << area << 0 << QSize(300, 900) << true << false << true << QRect(133, 0, 133, 400);
    QTest::newRow("stretched ignores proportions")
        << area << 0 << QSize(200, 100) << false << true << false << QRect(0, 0, 400, 400);
    // With neither Stretch nor Proportional the picture keeps its natural size even past the area.
    QTest::newRow("large natural size is cut off")
        << area << 0 << QSize(1000, 500) << false << false << false << QRect(0, 0, 1000, 500);
    QTest::newRow("frame margin") << area << 5 << QSize(200, 100) << false << false << false
                                  << QRect(5, 5, 200, 100);
    // The frame takes 5 from each side, so stretching fills 400 − 2 × 5 = 390 in each direction.
    QTest::newRow("frame margin, stretched")
        << area << 5 << QSize(200, 100) << false << true << false << QRect(5, 5, 390, 390);
    // 8 − 2 × 5 = −2 leaves no room, so the size becomes 0 × 0 at the frame corner, whatever the
    // other flags.
    QTest::newRow("area smaller than its margins")
        << QSize(8, 8) << 5 << QSize(20, 10) << true << true << true << QRect(5, 5, 0, 0);
  }
  void pictureRect() {
    QFETCH(QSize, client);
    QFETCH(int, frame);
    QFETCH(QSize, picture);
    QFETCH(bool, center);
    QFETCH(bool, stretch);
    QFETCH(bool, proportional);
    QFETCH(QRect, expected);
    QCOMPARE(ComputePictureRect(client, frame, picture, center, stretch, proportional), expected);
  }

  // Fractional ratios: whole device pixels inside a logical area, and rectangles mapped both
  // ways so that each covers what it maps.
  void devicePixels_data() {
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QSize>("logical");
    QTest::addColumn<QSize>("device");
    QTest::addColumn<QRect>("logicalRect");
    QTest::addColumn<QRect>("deviceRect");
    QTest::addColumn<QRect>("coveringLogical");
    QTest::newRow("ratio 1") << 1.0 << QSize(640, 480) << QSize(640, 480) << QRect(3, 4, 5, 6)
                             << QRect(3, 4, 5, 6) << QRect(3, 4, 5, 6);
    QTest::newRow("2") << 2.0 << QSize(800, 600) << QSize(1600, 1200) << QRect(3, 4, 5, 6)
                       << QRect(6, 8, 10, 12) << QRect(3, 4, 5, 6);
    // 1067 × 1.5 = 1600.5 keeps only the 1600 whole device pixels; logical x 1..2 covers device
    // 1.5..3, widened to whole pixels 1..3, and device 1..3 maps back to logical 0.67..2, widened
    // to 0..2.
    QTest::newRow("1.5, a half device column left out")
        << 1.5 << QSize(1067, 800) << QSize(1600, 1200) << QRect(1, 1, 1, 1) << QRect(1, 1, 2, 2)
        << QRect(0, 0, 2, 2);
    // 1066 × 1.5 = 1599 and 1067 × 1.5 = 1600.5, so the column takes device pixels 1599 and 1600;
    // device 1599..1601 maps back to 1066..1067.3, widened to two logical columns.
    QTest::newRow("1.5, the last logical column")
        << 1.5 << QSize(1706, 960) << QSize(2559, 1440) << QRect(1066, 0, 1, 800)
        << QRect(1599, 0, 2, 1200) << QRect(1066, 0, 2, 800);
    // Floating-point products of 1.1 can fall a hair off a whole number, and the expected 1100 and
    // 11 show that such a product still counts as that whole number, not one pixel fewer or more.
    QTest::newRow("1.1, a product just below a whole number")
        << 1.1 << QSize(1000, 10) << QSize(1100, 11) << QRect(0, 0, 10, 10) << QRect(0, 0, 11, 11)
        << QRect(0, 0, 10, 10);
  }
  void devicePixels() {
    QFETCH(double, ratio);
    QFETCH(QSize, logical);
    QFETCH(QSize, device);
    QFETCH(QRect, logicalRect);
    QFETCH(QRect, deviceRect);
    QFETCH(QRect, coveringLogical);
    QCOMPARE(DeviceSize(logical, ratio), device);
    QCOMPARE(DeviceRect(logicalRect, ratio), deviceRect);
    QCOMPARE(LogicalRect(deviceRect, ratio), coveringLogical);
    // Mapping to device pixels and back may only grow a rectangle, never lose part of it.
    QVERIFY(coveringLogical.contains(logicalRect));
    // A one-rectangle region maps exactly as DeviceRect maps its rectangle.
    QCOMPARE(DeviceRegion(QRegion(logicalRect), ratio), QRegion(deviceRect));
  }

  // The writers and resizing recompute where the picture shown goes.
  void displayRectFollowsWritersAndResizing() {
    TTransitionView view;
    view.resize(400, 400);
    view.show();  // a hidden widget hears of its resizing only when shown
    // Without Stretch or Proportional the 200 × 100 picture sits at its natural size in the
    // top-left corner.
    Show(view, SolidImage(200, 100, Qt::red));
    QCOMPARE(view.DisplayRect(), QRect(0, 0, 200, 100));
    view.SetProportional(true);
    view.SetStretch(true);
    // Proportional stretching fits the width: 400 × 200.
    QCOMPARE(view.DisplayRect(), QRect(0, 0, 400, 200));
    view.SetCenter(true);
    // Centring moves it down by (400 − 200) / 2 = 100.
    QCOMPARE(view.DisplayRect(), QRect(0, 100, 400, 200));
    view.resize(200, 400);
    // In 200 × 400 the picture fits to 200 × 100 and is centred at y = (400 − 100) / 2 = 150.
    QCOMPARE(view.DisplayRect(), QRect(0, 150, 200, 100));
    view.SetFrameWidth(10);
    // A 10-pixel frame leaves 180 × 380, so the picture is 180 × 90 at x = 10 and y = 10 + (380 −
    // 90) / 2 = 155.
    QCOMPARE(view.DisplayRect(), QRect(10, 155, 180, 90));
  }

  void backgroundModes_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QSize>("graphic");
    // Expected pixels of a 200 × 150 client area, as (x, y) → colour.
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<QList<QColor>>("colours");
    // Matches SetColor(0x0000FF00) in backgroundModes, the colour seen wherever no background
    // picture is drawn.
    const QColor fill(0, 255, 0);
    QTest::newRow("none") << int{bmNone} << QSize(64, 64) << QList<QPoint>{{0, 0}, {199, 149}}
                          << QList<QColor>{fill, fill};
    // Tiles repeat every 64 pixels from the top-left: (70, 130) takes source (70 mod 64, 130 mod
    // 64) = (6, 2), and (199, 149) takes (7, 21).
    QTest::newRow("tiled from the top left")
        << int{bmTiled} << QSize(64, 64) << QList<QPoint>{{0, 0}, {64, 0}, {70, 130}, {199, 149}}
        << QList<QColor>{QColor(0, 0, 77), QColor(0, 0, 77), QColor(6, 2, 77), QColor(7, 21, 77)};
    // Tiled mode with no picture falls back to the plain colour.
    QTest::newRow("tiled, empty picture")
        << int{bmTiled} << QSize() << QList<QPoint>{{0, 0}, {150, 100}}
        << QList<QColor>{fill, fill};
    // 100 × 75 stretched to 200 × 150 doubles each pixel: (199, 149) takes source (99, 74) and
    // (100, 50) takes (50, 25).
    QTest::newRow("stretched") << int{bmStretched} << QSize(100, 75)
                               << QList<QPoint>{{0, 0}, {199, 149}, {100, 50}}
                               << QList<QColor>{QColor(0, 0, 77), QColor(99, 74, 77),
                                                QColor(50, 25, 77)};
    // A 100 × 50 picture centred in 200 × 150 starts at (50, 50) and ends at (149, 99); the pixels
    // just outside it show the colour.
    QTest::newRow("centred, small")
        << int{bmCentered} << QSize(100, 50)
        << QList<QPoint>{{49, 49}, {50, 50}, {149, 99}, {150, 100}}
        << QList<QColor>{fill, QColor(0, 0, 77), QColor(99, 49, 77), fill};
    // A 300 × 250 picture centred in 200 × 150 starts at (−50, −50), so the corner (0, 0) shows
    // source (50, 50).
    QTest::newRow("centred, larger than the area")
        << int{bmCentered} << QSize(300, 250) << QList<QPoint>{{0, 0}, {199, 149}}
        << QList<QColor>{QColor(50, 50, 77), QColor(249, 199, 77)};
  }
  void backgroundModes() {
    QFETCH(int, mode);
    QFETCH(QSize, graphic);
    QFETCH(QList<QPoint>, points);
    QFETCH(QList<QColor>, colours);
    TTransitionView view;
    view.resize(200, 150);
    view.SetColor(0x0000FF00);
    // An invalid size means no background picture is set at all.
    if (graphic.isValid()) view.BgPicture().SetGraphic(Gradient(graphic.width(), graphic.height()));
    view.SetBgMode(static_cast<TBackgroundMode>(mode));
    const QImage shot = Grab(view);
    for (qsizetype i = 0; i < points.size(); ++i) {
      QCOMPARE(shot.pixelColor(points[i]), colours[i]);
    }
    // When the centred picture is larger than the area, it must cover every pixel, so no fill
    // colour may show anywhere.
    if (mode == bmCentered && graphic.width() > 200) {
      for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) QVERIFY(shot.pixelColor(x, y) != QColor(0, 255, 0));
      }
    }
  }

  // Repainting a small area draws only the 64 × 64 tiles under it, on the grid of the whole area.
  void tiling_data() {
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("clip");
    QTest::addColumn<QList<QRect>>("tiles");
    // The clip spans x and y 100..129, which touches the tiles starting at 64 and 128 in each
    // direction; they are drawn row by row, left to right.
    QTest::newRow("only the tiles that touch the painted area")
        << QRect(0, 0, 400, 300) << QRect(100, 100, 30, 30)
        << QList<QRect>{QRect(64, 64, 64, 64), QRect(128, 64, 64, 64), QRect(64, 128, 64, 64),
                        QRect(128, 128, 64, 64)};
    // The tiles start at the area's corner (10, 20), and the clip lies inside the first one, so
    // only one draw happens.
    QTest::newRow("anchored at the area, not the clip")
        << QRect(10, 20, 200, 200) << QRect(50, 50, 10, 10)
        << QList<QRect>{QRect(10, 20, 64, 64)};
  }
  void tiling() {
    QFETCH(QRect, area);
    QFETCH(QRect, clip);
    QFETCH(QList<QRect>, tiles);
    RecordingDevice device(400, 300);
    QPainter painter(&device);
    painter.setClipRect(clip);
    // TileGraphic draws whole 64 × 64 tiles even where the clip cuts them; the recorded rectangles
    // are the unclipped targets.
    TileGraphic(painter, area, Gradient(64, 64));
    painter.end();
    QCOMPARE(device.engine.images, std::vector<QRect>(tiles.begin(), tiles.end()));
  }

  // The frame line fills the margin around the picture, and only while a picture is shown.
  void frameLine() {
    TTransitionView view;
    view.resize(100, 80);
    view.SetBgMode(bmNone);
    view.SetColor(0x0000FF00);
    view.SetFrameWidth(5);
    view.SetFrameColor(0x00FF0000);  // blue
    // With no picture shown, the margin pixel shows the background colour rather than the frame.
    QCOMPARE(Grab(view).pixelColor(2, 2), QColor(0, 255, 0));
    Show(view, SolidImage(40, 30, Qt::red));
    QCOMPARE(view.DisplayRect(), QRect(5, 5, 40, 30));
    const QImage shot = Grab(view);
    const QColor blue(0, 0, 255);
    // The frame fills the picture's rectangle grown by 5 on every side, from (0, 0) to (49, 39).
    QCOMPARE(shot.pixelColor(0, 0), blue);
    QCOMPARE(shot.pixelColor(4, 20), blue);
    QCOMPARE(shot.pixelColor(49, 39), blue);
    QCOMPARE(shot.pixelColor(5, 5), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(44, 34), QColor(Qt::red));
    // Just past the frame, at x = 50 and y = 40, the background colour shows again.
    QCOMPARE(shot.pixelColor(50, 20), QColor(0, 255, 0));
    QCOMPARE(shot.pixelColor(20, 40), QColor(0, 255, 0));
  }

  // A frame wider than half the client area leaves no room for the picture, however wide the
  // frame: the picture keeps its size beyond the client area, the frame fills the area, and
  // AutoSize asks for the largest size there is.
  void frameWiderThanTheClientArea_data() {
    QTest::addColumn<int>("frame");
    QTest::addColumn<bool>("center");
    constexpr int kMax = std::numeric_limits<int>::max();
    for (const bool center : {false, true}) {
      const char* where = center ? ", centred" : "";
      QTest::newRow(qPrintable(QString("1000%1").arg(where))) << 1000 << center;
      // kMax / 2 + 1 is the smallest frame whose double no longer fits in an int.
      QTest::newRow(qPrintable(QString("twice overflows%1").arg(where))) << kMax / 2 + 1 << center;
      QTest::newRow(qPrintable(QString("largest%1").arg(where))) << kMax << center;
    }
  }
  void frameWiderThanTheClientArea() {
    QFETCH(int, frame);
    QFETCH(bool, center);
    TTransitionView view;
    view.resize(100, 80);
    view.SetBgMode(bmNone);
    view.SetColor(0x0000FF00);
    view.SetFrameColor(0x00FF0000);  // blue
    view.SetCenter(center);
    view.SetFrameWidth(frame);
    Show(view, SolidImage(40, 30, Qt::red));
    QCOMPARE(view.FrameWidth(), frame);
    // The picture keeps its 40 × 30 even though the frame pushes it wholly outside the client
    // area.
    QCOMPARE(view.DisplayRect().size(), QSize(40, 30));
    QVERIFY(!view.DisplayRect().intersects(view.rect()));
    const QImage shot = Grab(view);
    for (int y = 0; y < shot.height(); ++y) {
      for (int x = 0; x < shot.width(); ++x) QCOMPARE(shot.pixelColor(x, y), QColor(0, 0, 255));
    }
    int width = 0;
    int height = 0;
    QVERIFY(view.CanAutoSize(width, height));
    // The sum is taken in 64 bits so that twice a huge frame does not overflow, then held at the
    // int maximum; a frame of 1000 asks for 2040 × 2030.
    const auto wanted = [frame](qint64 side) {
      return static_cast<int>(
          std::min<qint64>(side + 2 * qint64{frame}, std::numeric_limits<int>::max()));
    };
    QCOMPARE(width, wanted(40));
    QCOMPARE(height, wanted(30));
  }

  // The screen buffer is scaled without blending: each pixel takes its nearest source pixel.
  void scaledPictureTakesNearestPixels() {
    TTransitionView view;
    view.resize(40, 20);
    // Stretch without Proportional fills the whole 40 × 20 area.
    view.SetStretch(true);
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixelColor(0, 0, Qt::red);
    picture.setPixelColor(1, 0, Qt::blue);
    Show(view, picture);
    const QImage shot = Grab(view);
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 40; ++x) {
        // Each source pixel covers 20 columns; a blending scale would put mixed colours at the
        // seam, which this check refuses.
        QCOMPARE(shot.pixelColor(x, y), QColor(x < 20 ? Qt::red : Qt::blue));
      }
    }
  }

  void clearScreenShowsOnlyTheBackground() {
    TTransitionView view;
    view.resize(60, 40);
    view.SetBgMode(bmNone);
    view.SetColor(0x0000FF00);
    view.SetManual(true);
    view.Picture().SetGraphic(SolidImage(60, 40, Qt::red));
    view.StartTransition();
    view.SetProgress(100);
    view.ClearScreen();  // ignored while running
    QCOMPARE(Grab(view).pixelColor(10, 10), QColor(Qt::red));
    view.StopTransition();
    // Once stopped, ClearScreen drops the shown picture along with its source and display
    // rectangles.
    view.ClearScreen();
    QCOMPARE(view.SourceRect(), QRect());
    QCOMPARE(view.DisplayRect(), QRect());
    QVERIFY(view.ScreenImage().isNull());
    QCOMPARE(Grab(view).pixelColor(10, 10), QColor(0, 255, 0));
  }

  void autoSizeFollowsThePicture_data() {
    QTest::addColumn<int>("align");
    QTest::addColumn<QSize>("expected");
    // The picture plus a 5-pixel frame on each side asks for 40 + 10 by 30 + 10.
    QTest::newRow("no alignment") << int{alNone} << QSize(50, 40);
    // Top alignment lets the parent set the width (300), so auto-size changes only the height.
    QTest::newRow("top: only the height") << int{alTop} << QSize(300, 40);
    QTest::newRow("left: only the width") << int{alLeft} << QSize(50, 200);
    // Client alignment gives the parent every side, so the view simply fills 300 × 200.
    QTest::newRow("client: nothing") << int{alClient} << QSize(300, 200);
  }
  void autoSizeFollowsThePicture() {
    QFETCH(int, align);
    QFETCH(QSize, expected);
    QWidget parent;
    parent.resize(300, 200);
    // The parent owns the view and deletes it when the test leaves.
    auto* view = new TTransitionView(&parent);
    view->SetAlign(static_cast<TAlign>(align));
    view->SetFrameWidth(5);
    // AutoSize is on before the picture arrives, and setting the graphic alone resizes the view,
    // with no transition run.
    view->SetAutoSize(true);
    view->Picture().SetGraphic(SolidImage(40, 30, Qt::red));
    QCOMPARE(view->size(), expected);
  }

  void changeAndMouseEvents() {
    TTransitionView view;
    QStringList seen;
    view.OnChange = [&](TCustomTransitionView*) { seen << "Change"; };
    view.OnMouseEnter = [&](TCustomTransitionView*) { seen << "Enter"; };
    view.OnMouseLeave = [&](TCustomTransitionView*) { seen << "Leave"; };
    view.Picture().SetGraphic(SolidImage(4, 4, Qt::red));
    // Local, scene and global positions are all (1, 1).
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(&view, &enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&view, &leave);
    // OnChange fires when the picture is set, before either mouse event.
    QCOMPARE(seen, (QStringList{"Change", "Enter", "Leave"}));
    QVERIFY(!view.Running());  // a new picture does not start a transition
  }

  void pictureLoading() {
    QTemporaryDir folder;
    TPicture picture;
    int changes = 0;
    picture.OnChange = [&changes] { ++changes; };
    // A file that does not exist fails as an open error.
    QVERIFY_THROWS_EXCEPTION(EFOpenError, picture.LoadFromFile(folder.filePath("missing.png")));
    QFile damaged(folder.filePath("damaged.png"));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    // The data starts like a PNG but the rest is no image, so reading it fails as an invalid
    // graphic.
    damaged.write("\x89PNG\r\n\x1a\nnot really");
    damaged.close();
    QVERIFY_THROWS_EXCEPTION(EInvalidGraphic, picture.LoadFromFile(damaged.fileName()));
    // Neither failed load fires OnChange nor leaves a graphic behind.
    QCOMPARE(changes, 0);
    QVERIFY(!picture.HasGraphic());

    QVERIFY(SolidImage(6, 4, Qt::red).save(folder.filePath("good.png")));
    picture.LoadFromFile(folder.filePath("good.png"));
    QCOMPARE(changes, 1);
    // (5, 3) is the far corner of the 6 × 4 image.
    QCOMPARE(picture.Graphic().pixelColor(5, 3), QColor(Qt::red));

    // A bitmap's fourth byte may be anything; the picture is opaque.
    Bitmap bitmap(3, 2, MakePixel(10, 20, 30, 0));
    picture.SetBitmap(bitmap);
    // SetBitmap fires OnChange as LoadFromFile does, making the count 2.
    QCOMPARE(changes, 2);
    QCOMPARE(picture.Graphic().pixel(2, 1), qRgba(10, 20, 30, 255));
  }

  void storedDescription() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(SolidImage(8, 8, Qt::red).save(folder.filePath("bg.png")));
    QFile file(folder.filePath("view.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The comment line is skipped, names match without regard to case ("threaded"), Booleans
    // accept either case, $ marks a hexadecimal number and identifiers such as clBtnFace and
    // tpHigher name values.
    file.write(
        "// the view of a show\n"
        "Width = 320\n"
        "Height = 240\n"
        "BgMode = bmCentered\n"
        "BgPicture = 'bg.png'\n"
        "StretchFine = True\n"
        "Step = $0A\n"
        "Style = 118\n"
        "FrameColor = clBtnFace\n"
        "ThreadPriority = tpHigher\n"
        "threaded = false\n");
    file.close();
    TTransitionView view;
    LoadStoredProperties(view, file.fileName());
    QCOMPARE(view.size(), QSize(320, 240));
    QCOMPARE(view.BgMode(), bmCentered);
    // The relative file name 'bg.png' is found in the folder of the description file, which is how
    // an 8-pixel-wide picture is loaded.
    QCOMPARE(view.BgPicture().Width(), 8);
    // StretchFine = True is read into Proportional.
    QVERIFY(view.Proportional());
    QCOMPARE(view.Step(), 10);
    // Style 118 carries the name "Fade", as in styleByName.
    QCOMPARE(view.StyleName(), QString("Fade"));
    QCOMPARE(view.FrameColor(), clBtnFace);
    QCOMPARE(view.ThreadPriority(), tpHigher);
    QVERIFY(!view.Threaded());
  }

  void storedDescriptionErrors_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("unknown property") << "Speed = 3";
    QTest::newRow("not a Boolean") << "Center = yes";
    QTest::newRow("not a number") << "Delay = soon";
    QTest::newRow("out of range") << "Delay = 70000";
    QTest::newRow("unknown identifier") << "BgMode = bmSideways";
    QTest::newRow("no value") << "Delay =";
    QTest::newRow("no equals sign") << "Delay 55";
  }
  // Each row names a property whose default must survive the failed read.
  void storedDescriptionErrors() {
    QFETCH(QString, text);
    TTransitionView view;
    // The three properties become one string, so a single comparison shows that none of them
    // changed.
    const auto state = [&view] {
      return QString("Delay %1, Center %2, BgMode %3")
          .arg(view.Delay())
          .arg(view.Center())
          .arg(int{view.BgMode()});
    };
    const QString before = state();
    // Whether parsing or reading raises the error, the view keeps every value it had, and no part
    // of the text is applied.
    QVERIFY_THROWS_EXCEPTION(EReadError, ReadStoredProperties(view, ParseStoredProperties(text)));
    QCOMPARE(state(), before);
    // A description file that cannot be opened fails as an open error rather than a read error.
    QVERIFY_THROWS_EXCEPTION(EFOpenError, LoadStoredProperties(view, "/nonexistent/view.txt"));
  }
};

// QTEST_MAIN builds the application object that the widgets in these tests need and runs each
// private slot as a test.
QTEST_MAIN(TransitionViewTest)
#include "TransitionViewTest.moc"
