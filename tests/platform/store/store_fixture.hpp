#pragma once
// A fresh directory per test for a store file, with log capture and helpers
// to read and write raw files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace wh::test {

class StoreFixture : public ::testing::Test {
 public:
  static std::string read_file(const std::filesystem::path& file);
  static void write_file(const std::filesystem::path& file, std::string_view bytes);

 protected:
  void SetUp() override;
  void TearDown() override;

  // Files of the test directory that unreadable stores were moved to (main files only).
  std::vector<std::filesystem::path> set_aside_files() const;

  std::filesystem::path dir_;
  std::filesystem::path path_;  // dir_/store.sqlite
};

}  // namespace wh::test
