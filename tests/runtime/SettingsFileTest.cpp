#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/SettingsFile.h"

namespace rt {
namespace {

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/settings-file-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    dir_ = folder;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string dir_;
};

// Whatever stands in the file's place, the read returns at once, with the bytes of a regular
// file within the limit and nothing otherwise. A FIFO without a writer would block an open that
// waits for one.
TEST_F(SettingsFileTest, reads_a_regular_file_within_the_limit_and_nothing_else) {
  const std::string fifo = dir_ + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string zero = dir_ + "/zero";
  ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
  const std::string large(100'000, 'x');
  struct Case {
    std::string path;
    long limit;
    std::string expected;
  };
  const Case cases[] = {
      {Write("small", std::string("a\0b", 3)), 64, std::string("a\0b", 3)},
      {Write("empty", ""), 64, ""},
      {Write("at-limit", "12345678"), 8, "12345678"},
      {Write("past-limit", "123456789"), 8, ""},
      {Write("large", large), 1'000'000, large},  // larger than the first buffer's doubling
      {dir_, 64, ""},
      {fifo, 64, ""},
      {zero, 64, ""},
      {dir_ + "/missing", 64, ""},
      {"", 64, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadSettingsFile(c.path, c.limit), c.expected) << c.path;
}

}  // namespace
}  // namespace rt
