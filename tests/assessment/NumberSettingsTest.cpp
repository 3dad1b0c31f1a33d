// Where the decimal symbol comes from: one byte of the user's LC_NUMERIC, or "." for anything
// else. The locales are compiled into a temporary folder with localedef and found via LOCPATH.
#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "assessment/Assessment.h"
#include "assessment/NumberSettings.h"
#include "runtime/UserLocale.h"
#include "tests/support/DecimalSymbolScope.h"
#include "tests/support/EnvironmentScope.h"

namespace bmi::test {
namespace {

TEST(NumberSettings, a_one_byte_symbol_is_taken_and_anything_else_gives_a_point) {
  struct Row {
    std::string symbol;
    char expected;
  };
  const Row rows[] = {
      {".", '.'},        {",", ','}, {"'", '\''}, {"", '.'},  // an empty symbol
      {"\xD9\xAB", '.'},  // the Arabic decimal separator, two bytes in UTF-8
      {",,", '.'},        // two characters
  };
  for (const Row& row : rows) EXPECT_EQ(DecimalSymbolFrom(row.symbol), row.expected) << row.symbol;
}

class UserLocale : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/bmi-locales-XXXXXX";
    if (mkdtemp(pattern) != nullptr) folder_ = pattern;
  }
  static void TearDownTestSuite() {
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  void SetUp() override {
    if (folder_.empty()) GTEST_SKIP() << "no temporary folder";
    ClearLocale();
    env_.Set("LOCPATH", folder_);
  }
  // Compiles a locale's sources into the folder (about a second each); false without
  // localedef or the sources (package locales). The files are written in the byte order of the
  // C library that reads them: under qemu-user the localedef that runs is the host's.
  bool Have(const std::string& name) {
    const std::string path = folder_ + "/" + name + ".UTF-8";
    if (!std::filesystem::exists(path + "/LC_NUMERIC")) {
      const char* order =
          std::endian::native == std::endian::big ? " --big-endian" : " --little-endian";
      const std::string command =
          "localedef -i " + name + " -f UTF-8" + order + " " + path + " >/dev/null 2>&1";
      if (std::system(command.c_str()) == -1) return false;
    }
    return std::filesystem::exists(path + "/LC_NUMERIC");
  }

  void ClearLocale() {
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) env_.Unset(name);
  }

  EnvironmentScope env_;
  DecimalSymbolScope symbol_{'?'};
  static inline std::string folder_;
};

TEST_F(UserLocale, a_comma_in_lc_numeric_becomes_the_symbol_of_both_conversions) {
  if (!Have("de_DE")) GTEST_SKIP() << "localedef or the de_DE sources missing";
  env_.Set("LANG", "C");
  env_.Set("LC_NUMERIC", "de_DE.UTF-8");
  LoadNumberSettings();
  EXPECT_EQ(DecimalSymbol, ',');
  const Assessment a = Assess("70", "1,75");
  EXPECT_EQ(a.bmi_text, "22,8571428571429");
}

TEST_F(UserLocale, lc_all_overrides_lc_numeric_and_lang_fills_in) {
  if (!Have("de_DE")) GTEST_SKIP() << "localedef or the de_DE sources missing";
  env_.Set("LC_ALL", "C");
  env_.Set("LC_NUMERIC", "de_DE.UTF-8");
  LoadNumberSettings();
  EXPECT_EQ(DecimalSymbol, '.');
  ClearLocale();
  env_.Set("LANG", "de_DE.UTF-8");
  LoadNumberSettings();
  EXPECT_EQ(DecimalSymbol, ',');
}

TEST_F(UserLocale, a_symbol_of_two_bytes_gives_a_point) {
  if (!Have("ps_AF")) GTEST_SKIP() << "localedef or the ps_AF sources missing";
  env_.Set("LC_ALL", "ps_AF.UTF-8");
  // The locale must really give its two-byte symbol: one that failed to load gives a point too.
  ASSERT_EQ(rt::UserDecimalSeparator(), "\xD9\xAB");
  LoadNumberSettings();
  EXPECT_EQ(DecimalSymbol, '.');
}

TEST_F(UserLocale, a_locale_that_cannot_be_loaded_gives_a_point) {
  env_.Set("LC_ALL", "xx_NOWHERE.UTF-8");
  LoadNumberSettings();
  EXPECT_EQ(DecimalSymbol, '.');
}

TEST_F(UserLocale, the_process_locale_is_left_alone) {
  if (!Have("de_DE")) GTEST_SKIP() << "localedef or the de_DE sources missing";
  const std::string before = std::setlocale(LC_ALL, nullptr);
  env_.Set("LC_ALL", "de_DE.UTF-8");
  LoadNumberSettings();
  EXPECT_EQ(DecimalSymbol, ',');
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
}

}  // namespace
}  // namespace bmi::test
