/*
 * Runs mkshow's build command, which copies a player program and appends a trailer naming a show
 * file. BuildCommand checks the two operands and --as, then picks the player: --player, or
 * showsaver beside mkshow itself. MakePlayerCopy then writes the copy atomically with execute
 * permission.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Commands.h"
#include "Options.h"
#include "showdata/ShowWriter.h"

namespace fs = std::filesystem;

std::string DefaultPlayer(const std::string& selfPath) {
  return (fs::path(selfPath).parent_path() / "showsaver").string();
}

void MakePlayerCopy(const std::string& showFile, const std::string& out, const std::string& player,
                    const std::string& namedPath) {
  // The absolute, normalised show path goes into the trailer unless --as names another one.
  const fs::path show = fs::absolute(showFile).lexically_normal();
  if (!fs::is_regular_file(show)) throw UsageError("no such show file: " + showFile);
  std::ifstream in(player, std::ios::binary);
  if (!in) throw UsageError("cannot read the player " + player);

  std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
  // With --as the trailer records that path instead, but the show file given must still exist, as
  // checked above.
  const auto trailer = EncodeTrailer(namedPath.empty() ? show.string() : namedPath);
  bytes.insert(bytes.end(), trailer.begin(), trailer.end());
  struct stat info {};
  // Keeps the player's permission bits, falling back to 0755 if stat fails; 0100 then ensures the
  // owner can execute the copy.
  const unsigned mode = stat(player.c_str(), &info) == 0 ? (info.st_mode & 07777u) : 0755u;
  WriteFileAtomically(out, bytes, mode | 0100u);
}

int BuildCommand(const Arguments& args, const std::string& selfPath) {
  constexpr const char* kUsage = "build takes SHOW.dat OUT [--player PATH] [--as PATH]";
  const ParsedOptions options = ParseOptions(args, {{"player", true}, {"as", true}});
  if (options.operands.size() != 2) throw UsageError(kUsage);
  const std::string namedPath = options.Value("as");
  if (options.Has("as") && !fs::path(namedPath).is_absolute())
    throw UsageError("--as takes an absolute path: " + namedPath);
  MakePlayerCopy(options.operands[0], options.operands[1],
                 options.Value("player", DefaultPlayer(selfPath)), namedPath);
  return 0;
}
