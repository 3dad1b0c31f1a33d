#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "desktop/InputMethodNames.h"

namespace desktop {
namespace {

TEST(InputMethodNames, switch_only_in_chinese_japanese_and_korean_locales) {
  struct Case {
    const char* locale;
    bool east_asian;
  };
  const Case cases[] = {
      {"zh_TW.UTF-8", true}, {"zh_CN", true}, {"zh", true},           {"ja_JP.eucJP", true},
      {"ko_KR.UTF-8", true}, {"ZH-hk", true}, {"en_US.UTF-8", false}, {"C", false},
      {"C.UTF-8", false},    {"", false},     {"de_DE@euro", false},  {"zu_ZA", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsEastAsianLocale(c.locale), c.east_asian) << c.locale;
}

TEST(InputMethodNames, name_chinese_by_its_script_and_other_languages_as_the_framework_does) {
  const auto framework = [](const QString& code) { return QStringLiteral("<%1>").arg(code); };
  struct Case {
    const char* code;
    const char* language;
  };
  const Case cases[] = {
      {"zh_TW", "中文 (繁體)"},       {"zh_HK", "中文 (繁體)"}, {"zh-tw", "中文 (繁體)"},
      {"zh_TW.UTF-8", "中文 (繁體)"}, {"zh_CN", "中文 (簡體)"}, {"zh_SG", "中文 (簡體)"},
      {"zh_MO", "<zh_MO>"},           {"zh", "<zh>"},           {"ja", "<ja>"},
      {"ko_KR", "<ko_KR>"},           {"en", "<en>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LanguageDisplayName(QString::fromUtf8(c.code), framework),
              QString::fromUtf8(c.language))
        << c.code;
  EXPECT_EQ(InputMethodDisplayName(QStringLiteral("中文 (繁體)"), QStringLiteral("新注音")),
            QStringLiteral("中文 (繁體) - 新注音"));
}

const QString kNewZhuyin = QStringLiteral("中文 (繁體) - 新注音");

// Which engine a focus change turns on, for the boxes' name, by what was on at start and what
// the user has installed.
TEST(InputMethodNames, choose_the_engine_for_a_focus_change) {
  const std::vector<InputMethodEntry> zhuyin = {{"libzhuyin", kNewZhuyin},
                                                {"anthy", QStringLiteral("日本語 - Anthy")}};
  const std::vector<InputMethodEntry> chewing = {
      {"chewing", QStringLiteral("中文 (繁體) - 新酷音")}};
  const std::vector<InputMethodEntry> upper = {{"newzy", QStringLiteral("中文 (繁體) - NEW ZY")}};
  const std::vector<InputMethodEntry> none;
  struct Case {
    const char* what;
    QString ime_name;
    const char* startup;
    const std::vector<InputMethodEntry>* installed;
    const char* on_gain;
    const char* on_loss;
  };
  const Case cases[] = {
      {"the named input method in, the start-up layout out", kNewZhuyin, "xkb:us::eng", &zhuyin,
       "libzhuyin", "xkb:us::eng"},
      {"no input method of that name: the start-up layout both ways", kNewZhuyin, "keyboard-us",
       &chewing, "keyboard-us", "keyboard-us"},
      {"no input method at all: nothing in, the start-up layout out", kNewZhuyin, "xkb:us::eng",
       &none, "", "xkb:us::eng"},
      {"the start-up input method is the named one: nothing", kNewZhuyin, "libzhuyin", &zhuyin, "",
       ""},
      {"another input method at start is the layout to go back to", kNewZhuyin, "anthy", &zhuyin,
       "libzhuyin", "anthy"},
      {"an engine on at start that is not in the user's list is no input method", kNewZhuyin,
       "chewing", &zhuyin, "libzhuyin", "chewing"},
      {"nothing known at start: only the input method in", kNewZhuyin, "", &zhuyin, "libzhuyin",
       ""},
      {"names compare without regard to case", QStringLiteral("中文 (繁體) - new zy"),
       "xkb:us::eng", &upper, "newzy", "xkb:us::eng"},
      {"the same start-up input method in another case: nothing",
       QStringLiteral("中文 (繁體) - New Zy"), "newzy", &upper, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EngineOnFocusGain(c.ime_name, c.startup, *c.installed), QString(c.on_gain)) << c.what;
    EXPECT_EQ(EngineOnFocusLoss(c.ime_name, c.startup, *c.installed), QString(c.on_loss)) << c.what;
  }
}

}  // namespace
}  // namespace desktop
