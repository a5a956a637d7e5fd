/*
 * Helpers for the files that make up a show. They tell an item's kind from its extension or its
 * web prefix, order names naturally, list a folder's files and place a file relative to a show's
 * folder. ListFolder sorts each folder's entries with NaturalLess before descending into
 * sub-folders, so a sub-folder's files appear at that folder's sorted position among its siblings.
 */
#include "showdata/ShowItems.h"

#include "showdata/ItemKinds.h"

#include <algorithm>
#include <map>
#include <string_view>

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Hidden files and the player's own temporary files are never items.
bool IsCandidate(const std::string& name) {
  // Only the bare name is tested, so a file inside a hidden folder is still listed when that
  // folder is reached.
  return !name.starts_with('.') && !name.starts_with("tmppic000") &&
         !name.starts_with("tmpflash000");
}

}  // namespace

bool IsWebAddress(const std::string& item) {
  const std::string lower = Lower(item);
  return lower.starts_with("http://") || lower.starts_with("https://") ||
         lower.starts_with("file://") || lower.starts_with("about:");
}

std::optional<TItemKind> KindByExtension(const std::string& item) {
  if (IsWebAddress(item)) return ikWebsite;
  const std::string extension = Lower(fs::path(item).extension().string());
  for (const ItemExtension& known : kItemExtensions) {
    if (known.extension == extension) return known.kind;
  }
  return std::nullopt;
}

bool NaturalLess(const std::string& a, const std::string& b) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (digit(a[i]) && digit(b[j])) {
      std::size_t iEnd = i;
      std::size_t jEnd = j;
      while (iEnd < a.size() && digit(a[iEnd])) ++iEnd;
      while (jEnd < b.size() && digit(b[jEnd])) ++jEnd;
      while (i + 1 < iEnd && a[i] == '0') ++i;  // leading zeros do not count
      while (j + 1 < jEnd && b[j] == '0') ++j;
      const std::string_view x(a.data() + i, iEnd - i);
      const std::string_view y(b.data() + j, jEnd - j);
      if (x.size() != y.size()) return x.size() < y.size();
      if (x != y) return x < y;
      i = iEnd;
      j = jEnd;
      continue;
    }
    const int ca = std::tolower(static_cast<unsigned char>(a[i]));
    const int cb = std::tolower(static_cast<unsigned char>(b[j]));
    if (ca != cb) return ca < cb;
    ++i;
    ++j;
  }
  // When one name runs out first, the shorter name comes first. Names equal so far fall back to a
  // plain comparison, so "Img" precedes "img".
  if ((i < a.size()) != (j < b.size())) return j < b.size();
  return a < b;
}

void ListFolder(const fs::path& folder, bool recursive, std::vector<std::string>& files) {
  std::vector<fs::directory_entry> entries;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    if (IsCandidate(entry.path().filename().string())) entries.push_back(entry);
  std::sort(entries.begin(), entries.end(), [](const auto& x, const auto& y) {
    return NaturalLess(x.path().filename().string(), y.path().filename().string());
  });
  for (const fs::directory_entry& entry : entries) {
    if (entry.is_directory()) {
      if (recursive) ListFolder(entry.path(), recursive, files);
    } else if (entry.is_regular_file()) {
      files.push_back(entry.path().string());
    }
  }
}

FilePlacement PlaceFile(const std::string& file, bool absolute, const fs::path& showFolder) {
  const fs::path full = fs::absolute(file).lexically_normal();
  // An absolute placement's folder ends with "/". A relative one holds ".." steps when the file
  // lies outside showFolder.
  if (absolute) return {full.parent_path().string() + "/", full.filename().string()};
  return {"", full.lexically_relative(showFolder).string()};
}
