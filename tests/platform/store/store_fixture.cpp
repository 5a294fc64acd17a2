/*
 * Gives each store test a fresh temporary directory and an empty log capture, and removes the
 * directory afterwards. The helpers find the files a store has set aside and read or write raw
 * bytes.
 */
#include "store_fixture.hpp"

#include <stdlib.h>

#include <fstream>
#include <iterator>

#include "platform/core/log.hpp"

namespace fs = std::filesystem;

namespace wh::test {

void StoreFixture::SetUp() {
  std::string pattern = (fs::temp_directory_path() / "wh-store-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so it needs a writable string, which then
  // holds the real path.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
  path_ = dir_ / "store.sqlite";
  Log::start_capture();
  Log::clear_capture();
}

void StoreFixture::TearDown() {
  Log::clear_capture();
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

std::vector<fs::path> StoreFixture::set_aside_files() const {
  std::vector<fs::path> found;
  const std::string marker = ".unreadable-";
  for (const fs::directory_entry& e : fs::directory_iterator(dir_)) {
    std::string name = e.path().filename().string();
    // SQLite's side files may carry the marker too, so they are left out and one store set aside
    // counts once.
    bool side = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
    if (name.find(marker) != std::string::npos && !side) found.push_back(e.path());
  }
  return found;
}

std::string StoreFixture::read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void StoreFixture::write_file(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace wh::test
