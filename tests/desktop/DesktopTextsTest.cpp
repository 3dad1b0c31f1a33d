/*
 * Checks, under the C locale for messages, that LanguageName turns a language code in any of its
 * spellings into its name and gives back a code it does not know, and that DomainText leaves a
 * text unchanged where no domain or translation applies.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <clocale>
#include <string>

#include "desktop/DesktopTexts.h"

namespace desktop {
namespace {

// Under the C locale for messages, so that the names are iso-codes' own, untranslated.
class DesktopTextsInC : public ::testing::Test {
 protected:
  void SetUp() override {
    // The current setting is copied into a string before the change, since the pointer setlocale
    // returns may be overwritten by the next call; TearDown puts it back.
    saved_ = std::setlocale(LC_MESSAGES, nullptr);
    std::setlocale(LC_MESSAGES, "C");
  }
  void TearDown() override { std::setlocale(LC_MESSAGES, saved_.c_str()); }

 private:
  std::string saved_;
};

TEST_F(DesktopTextsInC, name_a_language_by_any_of_its_codes_and_keep_an_unknown_code) {
  // The names come from this file, so without it the test is skipped.
  if (!QFile::exists(QStringLiteral("/usr/share/xml/iso-codes/iso_639-3.xml")))
    GTEST_SKIP() << "iso-codes missing";
  struct Case {
    const char* code;
    const char* name;
  };
  // Letter case, territory, encoding, modifier, hyphen and a three-letter code all reach the same
  // name; "zz_ZZ" and "" come back as given.
  const Case cases[] = {
      {"ja", "Japanese"},         {"ja_JP.UTF-8", "Japanese"},
      {"jpn", "Japanese"},        {"KO_kr", "Korean"},
      {"zh", "Chinese"},          {"en", "English"},
      {"zz_ZZ", "zz_ZZ"},         {"", ""},
      {"ca@valencia", "Catalan"}, {"ca_ES.UTF-8@valencia", "Catalan"},
      {"ZH-tw", "Chinese"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LanguageName(QString::fromUtf8(c.code)), QString::fromUtf8(c.name)) << c.code;
}

TEST_F(DesktopTextsInC, leave_a_text_as_it_is_without_a_domain_or_a_translation) {
  EXPECT_EQ(DomainText(QString(), QStringLiteral("New Zhuyin")), QStringLiteral("New Zhuyin"));
  EXPECT_EQ(DomainText(QStringLiteral("no-such-domain"), QStringLiteral("New Zhuyin")),
            QStringLiteral("New Zhuyin"));
  // Even a domain that may be installed gives the text back unchanged under C.
  EXPECT_EQ(DomainText(QStringLiteral("ibus-libzhuyin"), QStringLiteral("New Zhuyin")),
            QStringLiteral("New Zhuyin"));
}

}  // namespace
}  // namespace desktop
