// Runs the mkshow executable the way users do and reads what it wrote back with TSaverBase.
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "../showdata/TempDir.h"
#include "showdata/SaverBase.h"

namespace fs = std::filesystem;

namespace {

struct CommandResult {
  int status;
  std::string output;
};

CommandResult Mkshow(const std::string& arguments, const fs::path& cwd) {
  const std::string command = "cd '" + cwd.string() + "' && '" MKSHOW_PATH "' " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  std::array<char, 4096> chunk{};
  while (std::size_t n = fread(chunk.data(), 1, chunk.size(), pipe)) output.append(chunk.data(), n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TSaverBase LoadShow(const fs::path& file) {
  TSaverBase saver;
  std::string folder;
  EXPECT_TRUE(saver.Open(file.string(), folder));
  saver.SetDataDir(folder);
  return saver;
}

class MkshowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("pics/one.jpg", {0xFF, 0xD8});
    dir.Write("pics/Two.GIF", {'G', 'I', 'F'});
    dir.Write("music.mp3", {0});
  }
  TempDir dir;
};

}  // namespace

// Runs one create with every show option set, then reads the file back to check that each option
// landed in its field and that item and music names stay relative to the working folder.
TEST_F(MkshowTest, CreateWritesEveryOptionAndRelativeNames) {
  const CommandResult run = Mkshow(
      "create show.dat --fit stretch --seconds 9 --random --random-music --exit-on key "
      "--close-button --shutdown 30 --background '#102030' --mute-flash --groups 1,4-6 "
      "--preview-text 'Hello there' --music music.mp3 pics/one.jpg pics/Two.GIF",
      dir.Path());
  // The merged output is printed on failure, so mkshow's own error message shows up in the test
  // log.
  ASSERT_EQ(run.status, 0) << run.output;
  const TSaverBase s = LoadShow(dir.Path() / "show.dat");
  EXPECT_EQ(s.ShowKind(), ikPicture);
  // Stretch is stored as fit mode 1.
  EXPECT_EQ(s.FitMode(), 1);
  EXPECT_EQ(s.ShowSeconds(), 9u);
  EXPECT_TRUE(s.RandomOrder() && s.RandomMusic() && s.CloseButton() && s.MuteFlash());
  EXPECT_FALSE(s.ExitOnMouseMove() || s.ExitOnClick());
  EXPECT_TRUE(s.ExitOnKey());
  EXPECT_TRUE(s.ShutdownEnabled());
  EXPECT_EQ(s.ShutdownMinutes(), 30);
  // The colour is stored with its bytes reversed: '#102030' gives red 0x10 in the low byte and
  // blue 0x30 in the high byte, so 0x302010.
  EXPECT_EQ(s.BackColor(), 0x302010u);
  EXPECT_EQ(s.PreviewText(), "Hello there");
  // The group list is inclusive and zero-based: "1,4-6" turns on exactly groups 1, 4, 5 and 6 of
  // the 30 checked, and every other group is off.
  for (int g = 0; g < 30; ++g) EXPECT_EQ(s.EffectGroupOn(g), g == 1 || (g >= 4 && g <= 6)) << g;
  ASSERT_EQ(s.ItemCount(), 2);
  // A relative item has an empty folder, and its whole relative path is kept in the file name, as
  // the next check shows.
  EXPECT_EQ(s.ItemFolder(0), "");
  EXPECT_EQ(s.ItemFileName(1), "pics/Two.GIF");
  // The extension keeps the case it had on disk.
  EXPECT_EQ(s.ItemExtension(1), ".GIF");
  // ItemPath joins the data folder set by LoadShow with the relative name, so it resolves against
  // the show file's folder.
  EXPECT_EQ(s.ItemPath(1), (dir.Path() / "pics/Two.GIF").string());
  ASSERT_EQ(s.MusicCount(), 1);
  EXPECT_EQ(s.MusicPath(0), (dir.Path() / "music.mp3").string());
}

TEST_F(MkshowTest, CreateStoresAbsoluteFoldersAndWebAddresses) {
  // With --absolute the folder is stored separately, as an absolute path ending in a slash, and
  // the file name is bare.
  ASSERT_EQ(Mkshow("create abs.dat --absolute pics/one.jpg", dir.Path()).status, 0);
  const TSaverBase s = LoadShow(dir.Path() / "abs.dat");
  EXPECT_EQ(s.ItemFolder(0), (dir.Path() / "pics").string() + "/");
  EXPECT_EQ(s.ItemFileName(0), "one.jpg");

  // Web addresses make a website show, and each address comes back unchanged as its item path.
  ASSERT_EQ(Mkshow("create web.dat https://example.test/a http://example.test/b", dir.Path()).status, 0);
  const TSaverBase web = LoadShow(dir.Path() / "web.dat");
  EXPECT_EQ(web.ShowKind(), ikWebsite);
  EXPECT_EQ(web.ItemPath(1), "http://example.test/b");
}

TEST_F(MkshowTest, BadInputExitsWithTwoAndWritesNothing) {
  // 130 characters plus ".jpg" makes a name that create must refuse, even though the file exists.
  const std::string longName(130, 'n');
  dir.Write(longName + ".jpg", {1});
  const char* cases[] = {
      "create out.dat pics/one.jpg movie.swf",      // mixed kinds
      "create out.dat --bogus pics/one.jpg",        // unknown option
      "create out.dat --kind video missing.avi",    // missing item file
      "create out.dat --seconds",                   // option without its value
      "create out.dat --background red pics/one.jpg",
      "create out.dat --groups 31 pics/one.jpg",
      "frobnicate",
  };
  for (const char* arguments : cases) EXPECT_EQ(Mkshow(arguments, dir.Path()).status, 2) << arguments;
  EXPECT_EQ(Mkshow("create out.dat " + longName + ".jpg", dir.Path()).status, 2);  // name too long
  // Checks by prefix, so no partly written output such as a temporary sibling of out.dat may be
  // left behind either.
  for (const auto& entry : fs::directory_iterator(dir.Path()))
    EXPECT_FALSE(entry.path().filename().string().starts_with("out.dat")) << entry.path();
}

// The file names of a show's items, in order.
std::vector<std::string> ItemNames(const fs::path& show) {
  const TSaverBase saver = LoadShow(show);
  std::vector<std::string> names;
  for (int i = 0; i < saver.ItemCount(); ++i)
    names.push_back(fs::path(saver.ItemPath(i)).filename().string());
  return names;
}

// The expected order compares case-insensitively and compares digit runs by value: 1, 2, 002b, 10.
TEST_F(MkshowTest, AFolderGivesItsItemsInNaturalOrder) {
  for (const char* name : {"IMG_10.jpg", "IMG_2.JPG", "img_1.jpg", "IMG_002b.jpg", ".hidden.jpg",
                           "tmppic0000.bmp", "notes.txt", "clip.mp4", "sub/IMG_3.jpg"})
    dir.Write(std::string("holiday/") + name, {1});
  const CommandResult flat = Mkshow("create flat.dat holiday", dir.Path());
  // Four pictures and a video make the kind ambiguous, so without --kind create exits 2 and
  // reports the counts.
  ASSERT_EQ(flat.status, 2) << flat.output;  // pictures and a video: one kind must be chosen
  EXPECT_NE(flat.output.find("4 pictures and 1 video"), std::string::npos) << flat.output;

  const CommandResult pictures = Mkshow("create flat.dat --kind picture holiday", dir.Path());
  ASSERT_EQ(pictures.status, 0) << pictures.output;
  EXPECT_EQ(ItemNames(dir.Path() / "flat.dat"),
            (std::vector<std::string>{"img_1.jpg", "IMG_2.JPG", "IMG_002b.jpg", "IMG_10.jpg"}));
  // The picture run must report two skipped files in its output.
  EXPECT_NE(pictures.output.find("skipped 2 files"), std::string::npos) << pictures.output;

  // This checks both the equals form of an option and "--" ending the options.
  const CommandResult deep =
      Mkshow("create deep.dat --recursive --kind=picture -- holiday", dir.Path());
  ASSERT_EQ(deep.status, 0) << deep.output;
  EXPECT_EQ(ItemNames(dir.Path() / "deep.dat"),
            (std::vector<std::string>{"img_1.jpg", "IMG_2.JPG", "IMG_002b.jpg", "IMG_10.jpg",
                                      "IMG_3.jpg"}));
  // A file found by recursion is stored like any relative item: empty folder, with the path from
  // the working folder as its name.
  EXPECT_EQ(LoadShow(dir.Path() / "deep.dat").ItemFolder(4), "");  // stored relative
  EXPECT_EQ(LoadShow(dir.Path() / "deep.dat").ItemFileName(4), "holiday/sub/IMG_3.jpg");
}

TEST_F(MkshowTest, OptionsReadAsEverywhereElse) {
  const CommandResult equals = Mkshow("create eq.dat --seconds=8 --fit=stretch pics/one.jpg", dir.Path());
  ASSERT_EQ(equals.status, 0) << equals.output;
  EXPECT_EQ(LoadShow(dir.Path() / "eq.dat").ShowSeconds(), 8u);
  EXPECT_EQ(LoadShow(dir.Path() / "eq.dat").FitMode(), 1);
  // A file whose name starts with dashes can be given only after "--".
  dir.Write("--odd.jpg", {1});
  const CommandResult dashes = Mkshow("create dashes.dat -- --odd.jpg", dir.Path());
  ASSERT_EQ(dashes.status, 0) << dashes.output;
  EXPECT_EQ(ItemNames(dir.Path() / "dashes.dat"), std::vector<std::string>{"--odd.jpg"});
  // A single-value option given twice is an error and leaves no output file.
  const CommandResult twice = Mkshow("create twice.dat --seconds 8 --seconds 9 pics/one.jpg", dir.Path());
  EXPECT_EQ(twice.status, 2);
  EXPECT_NE(twice.output.find("--seconds given twice"), std::string::npos) << twice.output;
  EXPECT_FALSE(fs::exists(dir.Path() / "twice.dat"));
  // --music may be repeated in both spellings, and the same file given twice counts twice.
  const CommandResult music =
      Mkshow("create music.dat --music music.mp3 --music=music.mp3 pics/one.jpg", dir.Path());
  ASSERT_EQ(music.status, 0) << music.output;  // --music may be repeated
  EXPECT_EQ(LoadShow(dir.Path() / "music.dat").MusicCount(), 2);
}

// A folder that yields no items, whether it is empty or holds only text files, exits 2 and writes
// no show.
TEST_F(MkshowTest, AnEmptyFolderIsAnErrorAndWritesNothing) {
  fs::create_directories(dir.Path() / "empty");
  dir.Write("words/readme.txt", {1});
  for (const char* folder : {"empty", "words"}) {
    EXPECT_EQ(Mkshow(std::string("create out.dat ") + folder, dir.Path()).status, 2) << folder;
    EXPECT_FALSE(fs::exists(dir.Path() / "out.dat")) << folder;
  }
}

TEST_F(MkshowTest, InspectWritesValidJsonWhateverTheNamesHold) {
  // The byte 0xE9 alone is not valid UTF-8, so the show's folder name cannot be copied into JSON
  // as it is.
  const std::string latin1 = "caf\xE9";  // not UTF-8
  dir.Write(latin1 + "/one.jpg", {1});
  ASSERT_EQ(Mkshow("create '" + latin1 + "/show.dat' '" + latin1 + "/one.jpg'", dir.Path()).status, 0);
  const CommandResult inspect = Mkshow("inspect '" + latin1 + "/show.dat' 2>/dev/null", dir.Path());
  ASSERT_EQ(inspect.status, 0);
  const auto json = nlohmann::json::parse(inspect.output);  // throws on invalid JSON
  EXPECT_EQ(json["ItemCount"], 1);
  EXPECT_EQ(json["Items"][0]["FileName"], "one.jpg");
  // inspect replaces the invalid byte with U+FFFD, which is EF BF BD in UTF-8, so the output
  // parses.
  EXPECT_NE(json["DataDir"].get<std::string>().find("caf\xEF\xBF\xBD"), std::string::npos);
}

// build copies the player and appends a 1089-byte trailer, so the 3000-byte player gives a
// 4089-byte copy that must stay executable.
TEST_F(MkshowTest, BuildAppendsTheTrailerAndKeepsTheRunBit) {
  dir.Write("player", std::vector<std::uint8_t>(3000, 0x90));
  chmod((dir.Path() / "player").c_str(), 0755);
  ASSERT_EQ(Mkshow("create show.dat pics/one.jpg", dir.Path()).status, 0);
  ASSERT_EQ(Mkshow("build show.dat copy --player player", dir.Path()).status, 0);
  EXPECT_EQ(fs::file_size(dir.Path() / "copy"), 3000u + 1089u);
  EXPECT_NE(fs::status(dir.Path() / "copy").permissions() & fs::perms::owner_exec, fs::perms::none);

  // inspect on the built copy reads the trailer, which holds the show's absolute path, and
  // resolves the item against the show's folder.
  const CommandResult inspect = Mkshow("inspect copy", dir.Path());
  ASSERT_EQ(inspect.status, 0) << inspect.output;
  EXPECT_NE(inspect.output.find("\"ShowPath\": \"" + (dir.Path() / "show.dat").string() + "\""),
            std::string::npos);
  EXPECT_NE(inspect.output.find("\"ItemPath\": \"" + (dir.Path() / "pics/one.jpg").string() + "\""),
            std::string::npos);
}

// A damaged or foreign file exits 1, not 2, and the output carries the same message the player
// would give.
TEST_F(MkshowTest, InspectReportsWhatThePlayerWouldReject) {
  ASSERT_EQ(Mkshow("create show.dat pics/one.jpg", dir.Path()).status, 0);
  // Cutting the show to 700 bytes makes reading run past its end.
  fs::resize_file(dir.Path() / "show.dat", 700);
  const CommandResult truncated = Mkshow("inspect show.dat", dir.Path());
  EXPECT_EQ(truncated.status, 1);
  EXPECT_NE(truncated.output.find("EReadError: Stream read error"), std::string::npos) << truncated.output;

  dir.Write("notashow", std::vector<std::uint8_t>(2000, 'x'));
  const CommandResult rejected = Mkshow("inspect notashow", dir.Path());
  EXPECT_EQ(rejected.status, 1);
  EXPECT_NE(rejected.output.find("File open Error"), std::string::npos) << rejected.output;
}

namespace {

// Reads the whole file as text, or gives an empty string when it cannot be opened.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Sets an environment variable for the life of the object.
class ScopedVariable {
 public:
  // Keeps the old value, and separately whether there was one at all, so the destructor can tell
  // an unset variable from an empty one.
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    had_ = std::getenv(name) != nullptr;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers pass string
  // literals.
  const char* name_;
  std::string old_;
  bool had_ = false;
};

// Adds an executable fake player, an empty config folder and a show whose name holds a space and a
// "!", so name derivation is exercised.
class MkshowXScreenSaver : public MkshowTest {
 protected:
  void SetUp() override {
    MkshowTest::SetUp();
    dir.Write("player", std::vector<std::uint8_t>(3000, 0x90));
    chmod((dir.Path() / "player").c_str(), 0755);
    fs::create_directories(dir.Path() / "config");
    // ASSERT inside SetUp stops the test before its body runs if the show cannot be created.
    ASSERT_EQ(Mkshow("create 'My Show!.dat' --seconds 7 --music music.mp3 pics/one.jpg", dir.Path())
                  .status,
              0);
  }
};

}  // namespace

TEST_F(MkshowXScreenSaver, WritesThePlayerCopyTheSettingsAndTheProgramsEntry) {
  // HOME points at the temporary folder so the default program folder, .local/bin, is created
  // under it.
  const ScopedVariable home("HOME", dir.Path().string());
  const CommandResult run = Mkshow(
      "xscreensaver 'My Show!.dat' --player player --config-dir config --label 'Birds & \"Bees\"'",
      dir.Path());
  ASSERT_EQ(run.status, 0) << run.output;
  // "My Show!" becomes "my-show": lower case, with each run of other characters turned into a
  // hyphen and none left at the end.
  const fs::path copy = dir.Path() / ".local/bin/showsaver-my-show";
  // The printed programs entry turns double quotes in the label into single quotes, gives the
  // copy's full path because its folder is not on PATH, and ends with a literal \n and a backslash
  // continuation.
  EXPECT_NE(run.output.find("  \"Birds & 'Bees'\"  " + copy.string() + " --root \\n\\\n"),
            std::string::npos)
      << run.output;
  EXPECT_NE(fs::status(copy).permissions() & fs::perms::owner_exec, fs::perms::none);
  const CommandResult inspect = Mkshow("inspect '" + copy.string() + "'", dir.Path());
  EXPECT_NE(inspect.output.find("\"ShowPath\": \"" + (dir.Path() / "My Show!.dat").string() + "\""),
            std::string::npos)
      << inspect.output;

  const std::string xml = ReadText(dir.Path() / "config/showsaver-my-show.xml");
  // The XML escapes & and " in the label.
  EXPECT_NE(xml.find("<screensaver name=\"showsaver-my-show\" _label=\"Birds &amp; &quot;Bees&quot;\">"),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find("<command arg=\"--root\"/>"), std::string::npos) << xml;
  // The description counts the pictures, the seconds each and the music files.
  EXPECT_NE(xml.find("1 picture, 7 seconds each, over 1 music file."), std::string::npos) << xml;
  EXPECT_NE(xml.find("</_description>\n</screensaver>\n"), std::string::npos) << xml;
}

TEST_F(MkshowXScreenSaver, NamesComeFromTheOptionOrTheFileAndTheEntryUsesPath) {
  // With the bin folder on PATH, the entry names the program bare instead of by full path.
  const ScopedVariable path("PATH", (dir.Path() / "bin").string() + ":" + std::getenv("PATH"));
  // With no --name the name comes from the file; a name with no letters or digits falls back to
  // "show".
  const std::pair<const char*, const char*> cases[] = {
      {"", "showsaver-my-show"},
      {"--name 'Night Sky 2'", "showsaver-night-sky-2"},
      {"--name ' --- '", "showsaver-show"},
  };
  for (const auto& [option, program] : cases) {
    const CommandResult run = Mkshow(std::string("xscreensaver 'My Show!.dat' --player player ") +
                                         "--bin-dir bin --config-dir config " + option,
                                     dir.Path());
    ASSERT_EQ(run.status, 0) << run.output;
    // The label defaults to the show's file name without its extension.
    EXPECT_NE(run.output.find("\"My Show!\"  " + std::string(program) + " --root"),
              std::string::npos)
        << run.output;
    EXPECT_TRUE(fs::exists(dir.Path() / "bin" / program)) << program;
    EXPECT_TRUE(fs::exists(dir.Path() / "config" / (std::string(program) + ".xml"))) << program;
  }
}

// Covers a missing config folder, a non-show, a missing show, a missing value, an unknown option,
// a label holding an escape character, a repeated name and no arguments at all.
TEST_F(MkshowXScreenSaver, BadInputExitsWithTwoAndWritesNoPlayerCopy) {
  const char* cases[] = {
      "xscreensaver 'My Show!.dat' --player player --bin-dir bin --config-dir missing",
      "xscreensaver pics/one.jpg --player player --bin-dir bin --config-dir config",
      "xscreensaver absent.dat --player player --bin-dir bin --config-dir config",
      "xscreensaver 'My Show!.dat' --player player --bin-dir bin --config-dir",
      "xscreensaver 'My Show!.dat' --bogus x --bin-dir bin --config-dir config",
      "xscreensaver 'My Show!.dat' --player player --bin-dir bin --config-dir config --label \"$(printf 'a\\033b')\"",
      "xscreensaver 'My Show!.dat' --player player --bin-dir bin --config-dir config --name a --name b",
      "xscreensaver",
  };
  for (const char* arguments : cases) {
    EXPECT_EQ(Mkshow(arguments, dir.Path()).status, 2) << arguments;
    EXPECT_FALSE(fs::exists(dir.Path() / "bin/showsaver-my-show")) << arguments;
  }
  // No case may leave an XML file behind either.
  EXPECT_TRUE(fs::is_empty(dir.Path() / "config"));
}

// --as stores the absolute path where the show will be installed in place of its current path; a
// relative path, a missing show or a missing value is refused.
TEST_F(MkshowTest, BuildAsNamesTheShowWhereItWillBeFound) {
  dir.Write("player", std::vector<std::uint8_t>(3000, 0x90));
  ASSERT_EQ(Mkshow("create show.dat pics/one.jpg", dir.Path()).status, 0);
  ASSERT_EQ(Mkshow("build show.dat copy --player player --as /usr/share/shows/show.dat", dir.Path())
                .status,
            0);
  const CommandResult inspect = Mkshow("inspect copy", dir.Path());
  EXPECT_NE(inspect.output.find("/usr/share/shows/show.dat"), std::string::npos) << inspect.output;
  for (const char* arguments : {"build show.dat other --player player --as shows/show.dat",
                                "build absent.dat other --player player --as /usr/show.dat",
                                "build show.dat other --player player --as"})
    EXPECT_EQ(Mkshow(arguments, dir.Path()).status, 2) << arguments;
  EXPECT_FALSE(fs::exists(dir.Path() / "other"));
}
