/*
 * Qt Test suite for the configuration tool. It drives ConfigWindow, the effect previews and
 * MakeScreenSaver, and checks the results through the separate mkshow, player and config binaries.
 * Before each test, init fills one shared temporary folder with two solid bitmaps and a dummy
 * music file; cleanup empties and recreates it. Saved shows are judged either by mkshow's inspect
 * JSON or by byte equality with a show mkshow created.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include "config/ConfigWindow.h"
#include "config/EffectPreviews.h"
#include "config/ExternalTools.h"

namespace {

// Runs program to its end and answers its standard output; fails the test when it fails.
QByteArray Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  // Waits up to 20 seconds; a timeout counts as a failure.
  const bool finished = process.waitForFinished(20000);
  const QByteArray errors = process.readAllStandardError();
  if (!finished || process.exitCode() != 0)
    qWarning("%s %s: %s", qPrintable(program), qPrintable(arguments.join(' ')), errors.constData());
  // On failure, answers the literal bytes "failed", so comparisons against expected output do not
  // match.
  return finished && process.exitCode() == 0 ? process.readAllStandardOutput()
                                             : QByteArray("failed");
}

QJsonObject Inspect(const QString& show) {
  // Unparsable output, such as "failed", gives an empty object, whose lookups then yield default
  // values.
  return QJsonDocument::fromJson(Run(MKSHOW_BINARY, {"inspect", show})).object();
}

QByteArray Bytes(const QString& path) {
  QFile file(path);
  // An unreadable file answers empty bytes.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Picture(const QString& path, QColor colour) {
  QImage image(64, 48, QImage::Format_RGB32);
  image.fill(colour);
  // QVERIFY in this helper returns only from the helper; the failure is still recorded.
  QVERIFY(image.save(path, "BMP"));
}

void Touch(const QString& path) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("data");
}

template <typename T>
T* Control(const ConfigWindow& window, const char* name) {
  T* control = window.findChild<T*>(name);
  // A missing control aborts the whole run, because QVERIFY cannot be used in a function that
  // returns a value.
  if (control == nullptr) qFatal("no control %s", name);
  return control;
}

// The text of the message box the window shows, closed; empty when there is none.
QString TakeMessage(ConfigWindow& window) {
  QMessageBox* box = window.findChild<QMessageBox*>();
  if (box == nullptr) return {};
  const QString text = box->text();
  box->close();
  // Deleting the box keeps a later call from finding the same message again.
  delete box;
  return text;
}

// The mapped top-level windows titled title.
QStringList TopLevelWindows(const QString& title) {
  QProcess search;
  // The name is anchored at both ends, so only exact titles match; xdotool prints one window id
  // per line.
  search.start("xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$"});
  search.waitForFinished(5000);
  return QString::fromLocal8Bit(search.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

}  // namespace

class ConfigTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    QVERIFY(dir_.isValid());
    QVERIFY(QDir(dir_.path()).mkpath("pics"));
    Picture(dir_.filePath("pics/pic10.bmp"), Qt::red);
    Picture(dir_.filePath("pics/pic2.bmp"), Qt::blue);
    Touch(dir_.filePath("song.mp3"));
  }

  void cleanup() {
    // dir_ lives as long as the test object, so after removing it the same path is recreated for
    // the next init.
    QVERIFY(dir_.remove());
    QVERIFY(QDir().mkpath(dir_.path()));
  }

  // Every control ends up in its field of the saved show, and the folder's files come in
  // natural order.
  void buildsAShowThroughTheControls() {
    ConfigWindow window;
    window.AddItems({dir_.filePath("pics")});
    window.AddMusic({dir_.filePath("song.mp3")});
    Control<QComboBox>(window, "fitMode")->setCurrentIndex(1);
    Control<QSpinBox>(window, "seconds")->setValue(9);
    Control<QCheckBox>(window, "randomOrder")->setChecked(true);
    Control<QCheckBox>(window, "randomMusic")->setChecked(true);
    Control<QCheckBox>(window, "exitOnMove")->setChecked(false);
    Control<QCheckBox>(window, "exitOnKey")->setChecked(false);
    Control<QCheckBox>(window, "closeButton")->setChecked(true);
    Control<QCheckBox>(window, "shutdown")->setChecked(true);
    Control<QSpinBox>(window, "shutdownMinutes")->setValue(30);
    Control<ColourButton>(window, "background")->SetColour(QColor(0x10, 0x20, 0x30));
    Control<QCheckBox>(window, "muteFlash")->setChecked(true);
    Control<QLineEdit>(window, "previewText")->setText("Our pictures");
    Control<QCheckBox>(window, "group0")->setChecked(false);
    Control<QCheckBox>(window, "group29")->setChecked(false);
    QVERIFY(window.SaveShowAs(dir_.filePath("show.dat")));
    // An empty answer means the save raised no message box.
    QCOMPARE(TakeMessage(window), QString());

    const QJsonObject show = Inspect(dir_.filePath("show.dat"));
    QCOMPARE(show["ShowKind"].toInt(), 0);
    QCOMPARE(show["FitMode"].toInt(), 1);
    QCOMPARE(show["ShowSeconds"].toInt(), 9);
    QVERIFY(show["RandomOrder"].toBool() && show["RandomMusic"].toBool());
    // ExitOnClick was never touched, so true here is the window's default.
    QVERIFY(!show["ExitOnMouseMove"].toBool() && show["ExitOnClick"].toBool());
    QVERIFY(!show["ExitOnKey"].toBool() && show["CloseButton"].toBool());
    QVERIFY(show["ShutdownEnabled"].toBool());
    QCOMPARE(show["ShutdownMinutes"].toInt(), 30);
    // QColor(0x10, 0x20, 0x30) is stored as 0x302010, with red in the low byte.
    QCOMPARE(show["BackColor"].toInteger(), 0x302010);
    // AbsolutePaths is off by default, so FileName holds paths relative to the show.
    QVERIFY(show["MuteFlash"].toBool() && !show["AbsolutePaths"].toBool());
    QCOMPARE(show["PreviewText"].toString(), QString("Our pictures"));
    const QJsonArray groups = show["EffectGroups"].toArray();
    QCOMPARE(groups.size(), 30);
    // Only groups 0 and 29 were unchecked; the others keep their default checked state.
    QVERIFY(!groups[0].toBool() && groups[1].toBool() && groups[28].toBool() &&
            !groups[29].toBool());
    const QJsonArray items = show["Items"].toArray();
    QCOMPARE(items.size(), 2);
    // Natural order puts pic2 before pic10, where plain string order would put pic10 first.
    QCOMPARE(items[0]["FileName"].toString(), QString("pics/pic2.bmp"));
    QCOMPARE(items[1]["FileName"].toString(), QString("pics/pic10.bmp"));
    QCOMPARE(items[1]["Extension"].toString(), QString(".bmp"));
    QCOMPARE(items[1]["ItemPath"].toString(), dir_.filePath("pics/pic10.bmp"));
    const QJsonArray music = show["Music"].toArray();
    QCOMPARE(music.size(), 1);
    QCOMPARE(music[0]["MusicPath"].toString(), dir_.filePath("song.mp3"));
  }

  // A show holds one kind of item: a video added to pictures is left out with a message, and a
  // mixed first addition adds nothing. The first item of an empty show sets its kind.
  void keepsToOneKindPerShow() {
    Touch(dir_.filePath("clip.mp4"));
    ConfigWindow window;
    // A mixed first addition is refused whole and leaves the show empty.
    window.AddItems({dir_.filePath("pics/pic2.bmp"), dir_.filePath("clip.mp4")});
    QVERIFY(TakeMessage(window).contains("one kind"));
    QCOMPARE(window.CurrentDocument().items.size(), std::size_t{0});

    window.AddItems({dir_.filePath("pics/pic2.bmp")});
    QCOMPARE(TakeMessage(window), QString());
    // With the kind set to pictures, a later video is left out, and the message names both the
    // kind and the count.
    window.AddItems({dir_.filePath("clip.mp4")});
    const QString message = TakeMessage(window);
    QVERIFY2(message.contains("holds pictures") && message.contains("1 video"),
             qPrintable(message));
    QCOMPARE(window.CurrentDocument().items.size(), std::size_t{1});

    ConfigWindow pages;
    pages.AddWebsite("example.org/page");
    const ShowDocument document = pages.CurrentDocument();
    QCOMPARE(document.settings.showKind, std::uint8_t{ikWebsite});
    QCOMPARE(document.items.at(0).path, std::string("https://example.org/page"));
  }

  void openAndSaveGivesTheSameBytes_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("throughPlayerCopy");
    const QStringList everything{"--fit",          "stretch",        "--seconds", "12",
                                 "--random",       "--random-music", "--exit-on", "click,key",
                                 "--close-button", "--shutdown",     "45",        "--background",
                                 "#abcdef",        "--mute-flash",   "--groups",  "1,3-5",
                                 "--preview-text", "Preview",        "--music",   "song.mp3"};
    QTest::newRow("relative paths") << everything << false;
    QTest::newRow("absolute paths") << (everything + QStringList{"--absolute"}) << false;
    // This row opens a player copy built from the show rather than the show itself.
    QTest::newRow("a player copy") << everything << true;
    QTest::newRow("defaults") << QStringList{} << false;
  }

  // Opening a show made by mkshow and saving it writes every field as it was.
  void openAndSaveGivesTheSameBytes() {
    QFETCH(QStringList, options);
    QFETCH(bool, throughPlayerCopy);
    const QString made = dir_.filePath("made.dat");
    // The options and the trailing "pics" are relative, so they resolve inside the temporary
    // folder.
    QDir::setCurrent(dir_.path());
    // mkshow create prints nothing when it succeeds.
    QCOMPARE(Run(MKSHOW_BINARY, QStringList{"create", made} + options + QStringList{"pics"}),
             QByteArray());
    QString opened = made;
    if (throughPlayerCopy) {
      opened = dir_.filePath("copy");
      Run(MKSHOW_BINARY, {"build", made, opened, "--player", SHOWSAVER_BINARY});
    }
    ConfigWindow window;
    QVERIFY(window.OpenShow(opened));
    // Even when a player copy is opened, the window reports the show it was built from.
    QCOMPARE(window.ShowPath(), made);
    QVERIFY(window.SaveShowAs(dir_.filePath("saved.dat")));
    QCOMPARE(Bytes(dir_.filePath("saved.dat")), Bytes(made));
  }

  // A system colour shows as the player shows it and is saved as stored until another colour
  // is chosen.
  void keepsASystemColourUntilAnotherIsChosen() {
    const QString made = dir_.filePath("made.dat");
    Run(MKSHOW_BINARY, {"create", made, dir_.filePath("pics")});
    QFile file(made);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(536));
    file.write(QByteArray("\x0f\x00\x00\xff", 4));  // system colour 15, the button face
    file.close();
    ConfigWindow window;
    QVERIFY(window.OpenShow(made));
    ColourButton* background = Control<ColourButton>(window, "background");
    // The stored system colour shows as this light grey.
    QCOMPARE(background->Colour(), QColor(240, 240, 240));
    QVERIFY(window.SaveShowAs(dir_.filePath("saved.dat")));
    // Saving without a new choice writes the system colour back unchanged, so the bytes match.
    QCOMPARE(Bytes(dir_.filePath("saved.dat")), Bytes(made));
    background->SetColour(Qt::red);
    QVERIFY(window.SaveShowAs(dir_.filePath("saved.dat")));
    // A chosen red is saved as 0xFF, red in the low byte, as in the first test.
    QCOMPARE(Inspect(dir_.filePath("saved.dat"))["BackColor"].toInteger(), 0xFF);
  }

  void aFileThatIsNotAShowChangesNothing_data() {
    QTest::addColumn<QByteArray>("content");
    // The rows give plain text, an empty file and a five-byte file that starts like a show.
    QTest::newRow("text") << QByteArray(700, 'x');
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("short show") << QByteArray("KRV\0\0", 5);
  }

  void aFileThatIsNotAShowChangesNothing() {
    QFETCH(QByteArray, content);
    const QString made = dir_.filePath("made.dat");
    Run(MKSHOW_BINARY, {"create", made, "--seconds", "7", dir_.filePath("pics")});
    const QString bad = dir_.filePath("bad.dat");
    QFile file(bad);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    const QByteArray badBefore = Bytes(bad);

    ConfigWindow window;
    QVERIFY(window.OpenShow(made));
    // The failed open must leave the earlier show loaded: same path, two items, seven seconds.
    QVERIFY(!window.OpenShow(bad));
    QVERIFY(TakeMessage(window).contains(bad));
    QCOMPARE(window.ShowPath(), made);
    QCOMPARE(window.CurrentDocument().items.size(), std::size_t{2});
    QCOMPARE(window.CurrentDocument().settings.showSeconds, 7u);
    // A failed open must not write to the bad file.
    QCOMPARE(Bytes(bad), badBefore);
  }

  // A preview plays its group's effects: frames change while a transition runs, and it ends on
  // the second picture.
  void theEffectPreviewDrawsFrames() {
    EffectPreview preview(0);
    QImage red(EffectPreview::kSize, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage blue(EffectPreview::kSize, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    preview.SetPictures(red, blue);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    // The first Advance starts the transition from nothing to red; the loop then runs it to its
    // end.
    preview.Advance();  // the red picture comes in
    while (preview.Running()) preview.Advance();
    const QPoint middle(EffectPreview::kSize.width() / 2, EffectPreview::kSize.height() / 2);
    QCOMPARE(preview.ScreenImage().pixelColor(middle), QColor(Qt::red));
    // Up to 30 advances let the hold pass until the blue transition starts.
    for (int i = 0; i < 30 && !preview.Running(); ++i) preview.Advance();  // the hold
    QVERIFY(preview.Running());
    QSet<QRgb> seen;
    const int before = preview.Frames();
    while (preview.Running()) {
      preview.Advance();
      const QImage frame = preview.ScreenImage();
      // Each frame's bytes are hashed, so distinct frames can be counted.
      seen.insert(
          qHash(QByteArray(reinterpret_cast<const char*>(frame.constBits()), frame.sizeInBytes())));
    }
    // One transition is expected to take exactly 20 advances.
    QCOMPARE(preview.Frames() - before, 20);
    QVERIFY2(seen.size() > 5, qPrintable(QString::number(seen.size())));
    QCOMPARE(preview.ScreenImage().pixelColor(middle), QColor(Qt::blue));

    // In the window the previews play by themselves while their page shows.
    EffectGroupsPanel panel;
    panel.SetPictures(red, blue);
    panel.show();
    // Panel previews advance on their own, so preview 7 must pass three frames within five
    // seconds.
    QVERIFY(QTest::qWaitFor([&] { return panel.Preview(7)->Frames() > 3; }, 5000));
  }

  // The plain choice writes the copy showsaver-NAME, which plays the saved show.
  void makesThePlayerCopy() {
    const QString show = dir_.filePath("made.dat");
    Run(MKSHOW_BINARY, {"create", show, dir_.filePath("pics")});
    const QString told = MakeScreenSaver(show, "holiday", dir_.filePath("bin"), SaverUse::CopyOnly);
    const QString copy = dir_.filePath("bin/showsaver-holiday");
    // MakeScreenSaver answers a message that names the path of the copy it wrote.
    QVERIFY2(told.contains(copy), qPrintable(told));
    QVERIFY(QFileInfo(copy).isExecutable());
    // The copy, inspected like a show, reports the show it plays.
    QCOMPARE(Inspect(copy)["ShowPath"].toString(), show);
  }

  // --help and --version answer without a display; without one the window says so in a line.
  void answersWithoutADisplay() {
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With every display variable removed, no graphical platform can be found.
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    tool.setProcessEnvironment(environment);
    const auto run = [&tool](const QStringList& arguments) {
      tool.start(CONFIG_BINARY, arguments);
      // A timeout answers -1, so it cannot match any expected exit code.
      return tool.waitForFinished(10000) ? tool.exitCode() : -1;
    };
    QCOMPARE(run({"--version"}), 0);
    QCOMPARE(tool.readAllStandardOutput(), QByteArray("showsaver-config " SHOWSAVER_VERSION "\n"));
    QCOMPARE(run({"--help"}), 0);
    QVERIFY(tool.readAllStandardOutput().startsWith("Usage: showsaver-config [SHOW.dat]"));
    // An unknown option exits with 2; running without arguments tries to open the window and exits
    // with 1.
    QCOMPARE(run({"--nonsense"}), 2);
    QCOMPARE(run({}), 1);
    const QByteArray errors = tool.readAllStandardError();
    // The error output must be exactly one line with the tool's prefix.
    QVERIFY2(errors.startsWith("showsaver-config: ") && errors.count('\n') == 1,
             errors.constData());
  }

  // Configure mode with the tool registered starts it once; the second time it finds the
  // running one and starts no other. (Whether the running one takes the focus is not checked:
  // on the virtual display without a window manager the focus the player hands it is kept only
  // now and then.)
  void configureModeStartsTheToolOnce() {
    QFile conf(dir_.filePath("vornhelm.conf"));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    // The player reads this entry to find the tool it starts.
    conf.write(QByteArray("T=") + CONFIG_BINARY + "\n");
    conf.close();
    // The user configuration folder points nowhere, so only the vornhelm.conf in the temporary
    // folder can be found.
    qputenv("XDG_CONFIG_HOME", dir_.filePath("none").toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", dir_.path().toLocal8Bit());
    const auto configure = [] {
      QProcess player;
      // /c runs the player in configure mode, which is expected to exit 0 once it has handed over
      // to the tool.
      player.start(SHOWSAVER_BINARY, {"/c"});
      return player.waitForFinished(10000) && player.exitCode() == 0;
    };
    const QString title = ConfigWindow::kTitle;
    QVERIFY(TopLevelWindows(title).isEmpty());
    QVERIFY(configure());
    QVERIFY(QTest::qWaitFor([&] { return !TopLevelWindows(title).isEmpty(); }, 10000));
    const QString tool = TopLevelWindows(title).at(0);
    QVERIFY(configure());
    QTest::qWait(1500);  // a second copy would have shown its window by now
    // Still exactly one window, the same one as before.
    QCOMPARE(TopLevelWindows(title), QStringList{tool});
    const QByteArray pid = Run("xdotool", {"getwindowpid", tool}).trimmed();
    QVERIFY(!pid.isEmpty() && pid != "failed");
    // The tool is ended through its process id so that later tests start without its window.
    Run("kill", {QString::fromLatin1(pid)});
    QVERIFY(QTest::qWaitFor([&] { return TopLevelWindows(title).isEmpty(); }, 10000));
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_CONFIG_DIRS");
  }

 private:
  QTemporaryDir dir_;
};

QTEST_MAIN(ConfigTest)
#include "ConfigTest.moc"
