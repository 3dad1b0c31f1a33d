// The user's default numeric locale: which source wins, and what Plasma's file gives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "runtime/UserLocale.h"
#include "tests/support/EnvironmentScope.h"

namespace rt {
namespace {

// The six fields of NumericLocaleSources are filled by position. The row labels and results read
// them as LC_ALL, whether the desktop is KDE, GNOME's region, Plasma's formats, LC_NUMERIC and
// LANG. The expected order is LC_ALL first. On KDE, Plasma's LC_NUMERIC and then its LANG come
// next; elsewhere GNOME's region does. After those come LC_NUMERIC and then LANG, and an empty
// string results when none names a locale.
TEST(DefaultNumericLocale, takes_the_first_source_that_names_a_locale) {
  struct Row {
    const char* what;
    NumericLocaleSources sources;
    std::string expected;
  };
  const PlasmaFormats plasma_fr{"fr_FR.UTF-8", "de_DE.UTF-8"};
  const PlasmaFormats plasma_lang_only{"", "de_DE.UTF-8"};
  const Row rows[] = {
      {"LC_ALL over everything",
       {"C", false, "de_DE.UTF-8", {}, "fr_FR.UTF-8", "de_DE.UTF-8"},
       "C"},
      {"LC_ALL over Plasma", {"C", true, "", plasma_fr, "", ""}, "C"},
      {"GNOME's region over LC_NUMERIC", {"", false, "de_DE.UTF-8", {}, "C", "C"}, "de_DE.UTF-8"},
      {"an empty region: LC_NUMERIC", {"", false, "", {}, "ps_AF.UTF-8", "C"}, "ps_AF.UTF-8"},
      {"no region, no LC_NUMERIC: LANG", {"", false, "", {}, "", "zh_TW.UTF-8"}, "zh_TW.UTF-8"},
      {"Plasma's LC_NUMERIC over its LANG", {"", true, "", plasma_fr, "C", "C"}, "fr_FR.UTF-8"},
      {"Plasma's LANG without its LC_NUMERIC",
       {"", true, "", plasma_lang_only, "C", "C"},
       "de_DE.UTF-8"},
      {"Plasma without formats: LC_NUMERIC", {"", true, "", {}, "ps_AF.UTF-8", "C"}, "ps_AF.UTF-8"},
      // Each desktop applies only its own setting at log-in.
      {"KDE ignores GNOME's region", {"", true, "de_DE.UTF-8", {}, "", "C"}, "C"},
      {"elsewhere Plasma's file is ignored", {"", false, "", plasma_fr, "", "C"}, "C"},
      {"nothing at all", {}, ""},
  };
  for (const Row& row : rows)
    EXPECT_EQ(DefaultNumericLocale(row.sources), row.expected) << row.what;
}

// Only LC_NUMERIC and LANG under [Formats] count. Surrounding spaces and CR are trimmed, lines
// starting with # are skipped, a [$e] flag after the key is dropped, and the last line needs no
// newline. Keys that merely start with these names, such as LANGUAGE, are other keys.
TEST(PlasmaFormats, come_from_the_formats_group_only) {
  struct Row {
    const char* what;
    const char* text;
    std::string lc_numeric;
    std::string lang;
  };
  const Row rows[] = {
      {"as Plasma writes it", "[Formats]\nLANG=de_DE.UTF-8\nLC_NUMERIC=fr_FR.UTF-8\n",
       "fr_FR.UTF-8", "de_DE.UTF-8"},
      {"another group's keys", "[Translations]\nLANG=de_DE\n[Formats]\nLANG=ps_AF.UTF-8\n", "",
       "ps_AF.UTF-8"},
      {"the group ends at the next",
       "[Formats]\nLANG=de_DE.UTF-8\n\n[Other]\nLC_NUMERIC=fr_FR.UTF-8\n", "", "de_DE.UTF-8"},
      {"spaces, CRLF, comments and a flag",
       "# mine\r\n [Formats] \r\nLC_NUMERIC[$e] = de_DE.UTF-8 \r\n#LANG=fr_FR\r\n", "de_DE.UTF-8",
       ""},
      {"no last newline", "[Formats]\nLC_NUMERIC=de_DE.UTF-8", "de_DE.UTF-8", ""},
      {"a near name is another key", "[Formats]\nLC_NUMERIC2=de_DE\nLANGUAGE=de\n", "", ""},
      {"empty", "", "", ""},
  };
  for (const Row& row : rows) {
    // A key that is absent from the group comes back as an empty string.
    const PlasmaFormats formats = PlasmaFormatsFromText(row.text);
    EXPECT_EQ(formats.lc_numeric, row.lc_numeric) << row.what;
    EXPECT_EQ(formats.lang, row.lang) << row.what;
  }
}

// Sets the variables the sources are read from for one test, and restores them.
class Sources : public ::testing::Test {
 protected:
  // The first check of the messages test expects an empty result, so the scope must start each
  // test with all of these variables unset.
  void SetUp() override {
    env_.emplace({"LC_ALL", "LC_NUMERIC", "LC_MESSAGES", "LANG", "XDG_CURRENT_DESKTOP",
                  "XDG_CONFIG_HOME", "HOME"});
    // The process id in the name keeps test processes running side by side from sharing the
    // folder, which later serves as HOME.
    folder_ =
        std::filesystem::temp_directory_path() / ("bmi-user-locale-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_ / ".config");
  }
  void TearDown() override {
    // The variables first, so that the numeric locale is the environment's again.
    env_.reset();
    std::filesystem::remove_all(folder_);
    // A test that switched to a named locale would otherwise leave it in force for the tests that
    // follow.
    UseNumericLocale("");
  }

  std::optional<bmi::test::EnvironmentScope> env_;
  std::filesystem::path folder_;
};

// KDE must be a whole colon-separated entry, and the match is case-sensitive: "ubuntu:KDE"
// matches, while "KDEX" and "kde" do not. An empty list is not KDE.
TEST_F(Sources, kde_is_one_entry_of_the_desktop_list) {
  const std::pair<const char*, bool> rows[] = {
      {"KDE", true},   {"ubuntu:KDE", true}, {"KDE:X", true}, {"GNOME", false},
      {"KDEX", false}, {"kde", false},       {"", false},
  };
  for (const auto& [desktops, kde] : rows) {
    setenv("XDG_CURRENT_DESKTOP", desktops, 1);
    EXPECT_EQ(DesktopIsKde(), kde) << desktops;
  }
}

// The order is an absolute XDG_CONFIG_HOME, then HOME/.config. With neither set the path is empty.
TEST_F(Sources, plasma_s_file_is_under_xdg_config_home_else_home) {
  setenv("HOME", folder_.c_str(), 1);
  EXPECT_EQ(PlasmaLocalercPath(), (folder_ / ".config/plasma-localerc").string());
  setenv("XDG_CONFIG_HOME", "relative/config", 1);  // not absolute: ignored
  EXPECT_EQ(PlasmaLocalercPath(), (folder_ / ".config/plasma-localerc").string());
  setenv("XDG_CONFIG_HOME", "/elsewhere", 1);
  EXPECT_EQ(PlasmaLocalercPath(), "/elsewhere/plasma-localerc");
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("HOME");
  EXPECT_EQ(PlasmaLocalercPath(), "");
}

// The first argument is GNOME's region, and the environment fills in the rest. On KDE, Plasma's
// LANG beats GNOME's fr_FR. With empty Plasma formats the result falls to LANG (C.UTF-8), since
// GNOME's region is ignored on KDE. Off KDE, GNOME's region wins. LC_ALL beats every source.
TEST_F(Sources, on_kde_plasma_s_formats_count_elsewhere_gnome_s_and_the_environment_fills_in) {
  setenv("XDG_CURRENT_DESKTOP", "KDE", 1);
  setenv("LANG", "C.UTF-8", 1);
  const PlasmaFormats plasma{"", "de_DE.UTF-8"};
  EXPECT_EQ(DefaultNumericLocale(CurrentNumericLocaleSources("fr_FR.UTF-8", plasma)),
            "de_DE.UTF-8");
  EXPECT_EQ(DefaultNumericLocale(CurrentNumericLocaleSources("fr_FR.UTF-8", {})), "C.UTF-8");
  unsetenv("XDG_CURRENT_DESKTOP");
  EXPECT_EQ(DefaultNumericLocale(CurrentNumericLocaleSources("fr_FR.UTF-8", plasma)),
            "fr_FR.UTF-8");
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(DefaultNumericLocale(CurrentNumericLocaleSources("fr_FR.UTF-8", plasma)), "C");
}

// The made-up name cannot be loaded, so the separator comes back empty. LC_ALL=C makes the
// environment's own locale C, which is why "" also gives ".".
TEST_F(Sources, the_separator_follows_the_locale_in_use_and_an_unknown_one_gives_none) {
  // C and POSIX are in every C library; the locale files of others may be missing.
  setenv("LC_ALL", "C", 1);
  UseNumericLocale("xx_NOWHERE.UTF-8");
  EXPECT_EQ(UserDecimalSeparator(), "");
  UseNumericLocale("POSIX");
  EXPECT_EQ(UserDecimalSeparator(), ".");
  UseNumericLocale("");  // the environment again
  EXPECT_EQ(UserDecimalSeparator(), ".");
}

// Each step sets a variable of higher precedence than the last. An empty LC_ALL is passed over,
// and LC_NUMERIC never affects the messages locale.
TEST_F(Sources, messages_follow_lc_all_then_lc_messages_then_lang_skipping_empty_ones) {
  EXPECT_EQ(UserMessagesLocale(), "");
  setenv("LANG", "ja_JP.UTF-8", 1);
  EXPECT_EQ(UserMessagesLocale(), "ja_JP.UTF-8");
  setenv("LC_MESSAGES", "zh_TW.UTF-8", 1);
  EXPECT_EQ(UserMessagesLocale(), "zh_TW.UTF-8");
  setenv("LC_ALL", "", 1);  // set but empty: not a locale
  EXPECT_EQ(UserMessagesLocale(), "zh_TW.UTF-8");
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(UserMessagesLocale(), "C");
  setenv("LC_NUMERIC", "de_DE.UTF-8", 1);  // the numbers' own, never the messages'
  EXPECT_EQ(UserMessagesLocale(), "C");
}

// The language is lowercased and the territory uppercased, and '-' is accepted in place of '_'.
// Parsing stops at '.' or '@'. "C" gives the language "c", and a three-letter code such as "jpn"
// stays whole.
TEST(ParseLocaleName, gives_language_and_territory_without_codeset_or_modifier) {
  struct Row {
    const char* name;
    const char* language;
    const char* territory;
  };
  const Row rows[] = {
      {"zh_TW.UTF-8", "zh", "TW"},
      {"ZH-hk", "zh", "HK"},
      {"ca@valencia", "ca", ""},
      {"ca_ES@valencia", "ca", "ES"},
      {"sr_RS.UTF-8@latin", "sr", "RS"},
      {"ja", "ja", ""},
      {"C", "c", ""},
      {"C.UTF-8", "c", ""},
      {"", "", ""},
      {"jpn", "jpn", ""},
  };
  for (const Row& row : rows) {
    const LocaleParts parts = ParseLocaleName(row.name);
    EXPECT_EQ(parts.language, row.language) << row.name;
    EXPECT_EQ(parts.territory, row.territory) << row.name;
  }
}

}  // namespace
}  // namespace rt
