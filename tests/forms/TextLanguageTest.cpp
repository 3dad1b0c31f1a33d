#include <gtest/gtest.h>

#include <QString>

#include "forms/TextLanguage.h"

namespace forms {
namespace {

TEST(TextLanguage, is_chinese_for_han_or_bopomofo_without_kana_or_hangul) {
  struct Case {
    const char16_t* text;
    const char* language;
  };
  const Case cases[] = {
      {u"您的體重屬於肥胖第一級", "zh-TW"},
      {u"開始診斷 (RUN DATABASE)", "zh-TW"},  // the button: Chinese with English
      {u"姓別：", "zh-TW"},
      {u"ㄅㄆㄇ", "zh-TW"},      // Bopomofo alone, as Zhuyin typing shows it
      {u"\U00020000", "zh-TW"},  // a Han character outside the basic plane, a surrogate pair
      {u"x\U0002A6D6y", "zh-TW"},
      {u"", ""},
      {u"1.75", ""},
      {u"22.8571428571429", ""},
      {u"height (m) =", ""},
      {u"：。、", ""},            // Chinese punctuation alone is no Chinese
      {u"日本語のテキスト", ""},  // kana: Japanese
      {u"漢字カタカナ", ""},
      {u"韓國어", ""},  // Hangul: Korean
      {u"\xD840", ""},  // a lone high surrogate
      {u"\xD840x", ""},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    EXPECT_EQ(TextLanguage(text), QLatin1String(c.language)) << text.toStdString();
  }
}

}  // namespace
}  // namespace forms
