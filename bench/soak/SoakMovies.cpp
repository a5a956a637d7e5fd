// Writes the Flash movies of the soak benchmark: COUNT movies of one second at 24 frames per
// second, each a rectangle of its own colour, as FOLDER/movie<i>.swf.
//
//   soak_movies FOLDER COUNT
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/web/TestMovies.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: soak_movies FOLDER COUNT\n");
    return 2;
  }
  const int count = std::stoi(argv[2]);
  for (int i = 0; i < count; ++i) {
    const std::uint32_t rgb = 0x204080u + 0x302010u * std::uint32_t(i);
    const auto bytes = CountingMovie(24, 24, 800, 600, rgb & 0xFFFFFFu);
    std::ofstream(std::string(argv[1]) + "/movie" + std::to_string(i) + ".swf", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  return 0;
}
