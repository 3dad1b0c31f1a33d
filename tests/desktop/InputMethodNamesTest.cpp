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
  // Case and separator do not matter ("ZH-hk" still counts), a locale starting with z is not
  // Chinese ("zu_ZA"), and the empty, C and C.UTF-8 locales never switch.
  const Case cases[] = {
      {"zh_TW.UTF-8", true}, {"zh_CN", true}, {"zh", true},           {"ja_JP.eucJP", true},
      {"ko_KR.UTF-8", true}, {"ZH-hk", true}, {"en_US.UTF-8", false}, {"C", false},
      {"C.UTF-8", false},    {"", false},     {"de_DE@euro", false},  {"zu_ZA", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsEastAsianLocale(c.locale), c.east_asian) << c.locale;
}

TEST(InputMethodNames, name_chinese_by_its_script_and_other_languages_as_the_framework_does) {
  // The stub wraps the code in angle brackets, so an expected "<zh_MO>" proves the name came from
  // the framework. Only zh_TW, zh_HK, zh_CN and zh_SG are named by script here; zh_MO and bare zh
  // are not.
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
  // The display name is the language and the method joined by " - ", the same string as
  // kNewZhuyin.
  EXPECT_EQ(InputMethodDisplayName(QStringLiteral("中文 (繁體)"), QStringLiteral("新注音")),
            QStringLiteral("中文 (繁體) - 新注音"));
}

// The display name the focus-change cases ask for, as built by InputMethodDisplayName above.
const QString kNewZhuyin = QStringLiteral("中文 (繁體) - 新注音");

// Which engine a focus change turns on, for the boxes' name, by what was on at start and what
// the user has installed.
TEST(InputMethodNames, choose_the_engine_for_a_focus_change) {
  const std::vector<InputMethodEntry> zhuyin = {{"libzhuyin", kNewZhuyin},
                                                {"anthy", QStringLiteral("日本語 - Anthy")}};
  const std::vector<InputMethodEntry> chewing = {
      {"chewing", QStringLiteral("中文 (繁體) - 新酷音")}};
  const std::vector<InputMethodEntry> upper = {{"newzy", QStringLiteral("中文 (繁體) - NEW ZY")}};
  // An empty installed list, for when the user has no input method at all.
  const std::vector<InputMethodEntry> none;
  struct Case {
    const char* what;
    QString ime_name;
    // The engine on when the application started; an empty string is the case where it is not
    // known.
    const char* startup;
    const std::vector<InputMethodEntry>* installed;
    // An empty expected engine means no switch is made on that focus change.
    const char* on_gain;
    const char* on_loss;
  };
  // Trace of one row: with anthy on at start and the zhuyin list installed, a gain turns on
  // libzhuyin by its exact name, and a loss returns to anthy, which is an installed input method.
  // With chewing on at start but absent from that list, the gain is still libzhuyin and the loss
  // goes back to chewing.
  const Case cases[] = {
      {"the named input method in, the start-up layout out", kNewZhuyin, "xkb:us::eng", &zhuyin,
       "libzhuyin", "xkb:us::eng"},
      {"no input method of that name: its kind, chewing, in", kNewZhuyin, "keyboard-us", &chewing,
       "chewing", "keyboard-us"},
      {"no input method of that name or kind: the start-up layout both ways",
       QStringLiteral("日本語 - Mozc"), "xkb:us::eng", &zhuyin, "xkb:us::eng", "xkb:us::eng"},
      {"the start-up engine stands for the name: nothing", kNewZhuyin, "chewing", &chewing, "", ""},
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
    const std::vector<QString> stand_ins = StandInEngines(c.ime_name, Framework::kIBus);
    EXPECT_EQ(EngineOnFocusGain(c.ime_name, c.startup, *c.installed, stand_ins), QString(c.on_gain))
        << c.what;
    EXPECT_EQ(EngineOnFocusLoss(c.ime_name, c.startup, *c.installed, stand_ins), QString(c.on_loss))
        << c.what;
  }
}

// A Zhuyin name with no input method of that exact name stands for the framework's Zhuyin
// engines, libzhuyin (ibus) or zhuyin (fcitx5) before chewing; the exact name comes first.
TEST(InputMethodNames, a_zhuyin_name_falls_back_on_the_framework_s_zhuyin_engines) {
  using Installed = std::vector<InputMethodEntry>;
  const QString chewing_name = QStringLiteral("中文 (繁體) - 新酷音");
  const QString zhuyin_name = QStringLiteral("中文 (繁體) - ㄅㄆㄇㄈ");
  struct Case {
    const char* what;
    Framework framework;
    QString ime_name;
    Installed installed;
    const char* engine;
  };
  // Order shown by these rows: an exact name beats the kind; within the kind, the framework's own
  // Zhuyin engine (libzhuyin for ibus, zhuyin for fcitx5) beats chewing. The other framework's
  // engine is never chosen, even when its name nearly matches, as kNewZhuyin plus '!' does.
  const Case cases[] = {
      {"ibus, exact name",
       Framework::kIBus,
       kNewZhuyin,
       {{"chewing", chewing_name}, {"libzhuyin", kNewZhuyin}},
       "libzhuyin"},
      {"ibus, the exact name before the kind",
       Framework::kIBus,
       kNewZhuyin,
       {{"libzhuyin", QStringLiteral("中文 (繁體) - New Zhuyin")}, {"myzy", kNewZhuyin}},
       "myzy"},
      {"ibus, chewing only", Framework::kIBus, kNewZhuyin, {{"chewing", chewing_name}}, "chewing"},
      {"ibus, zhuyin only",
       Framework::kIBus,
       kNewZhuyin,
       {{"libzhuyin", QStringLiteral("中文 (繁體) - New Zhuyin")}},
       "libzhuyin"},
      {"ibus, libzhuyin before chewing",
       Framework::kIBus,
       kNewZhuyin,
       {{"chewing", chewing_name}, {"libzhuyin", QStringLiteral("Chinese - New Zhuyin")}},
       "libzhuyin"},
      {"ibus, none",
       Framework::kIBus,
       kNewZhuyin,
       {{"anthy", QStringLiteral("日本語 - Anthy")}},
       ""},
      {"ibus, fcitx5's engine is not ibus's",
       Framework::kIBus,
       kNewZhuyin,
       {{"zhuyin", zhuyin_name}},
       ""},
      {"fcitx5, exact name",
       Framework::kFcitx5,
       zhuyin_name,
       {{"chewing", chewing_name}, {"zhuyin", zhuyin_name}},
       "zhuyin"},
      {"fcitx5, chewing only",
       Framework::kFcitx5,
       kNewZhuyin,
       {{"chewing", chewing_name}},
       "chewing"},
      {"fcitx5, zhuyin only", Framework::kFcitx5, kNewZhuyin, {{"zhuyin", zhuyin_name}}, "zhuyin"},
      {"fcitx5, zhuyin before chewing",
       Framework::kFcitx5,
       kNewZhuyin,
       {{"chewing", chewing_name}, {"zhuyin", zhuyin_name}},
       "zhuyin"},
      {"fcitx5, none", Framework::kFcitx5, kNewZhuyin, {}, ""},
      {"fcitx5, ibus's engine is not fcitx5's",
       Framework::kFcitx5,
       kNewZhuyin,
       {{"libzhuyin", kNewZhuyin + u'!'}},
       ""},
      {"the plain Zhuyin name is of the kind too",
       Framework::kFcitx5,
       QStringLiteral("中文 (繁體) - 注音"),
       {{"chewing", chewing_name}},
       "chewing"},
      {"so is an English one",
       Framework::kIBus,
       QStringLiteral("中文 (繁體) - Zhuyin"),
       {{"chewing", chewing_name}},
       "chewing"},
      {"Simplified Chinese is no Zhuyin",
       Framework::kIBus,
       QStringLiteral("中文 (簡體) - 注音"),
       {{"chewing", chewing_name}},
       ""},
      {"another kind has no stand-in",
       Framework::kIBus,
       QStringLiteral("日本語 - Anthy"),
       {{"chewing", chewing_name}},
       ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EngineNamed(c.ime_name, c.installed, StandInEngines(c.ime_name, c.framework)),
              QString(c.engine))
        << c.what;
}

}  // namespace
}  // namespace desktop
