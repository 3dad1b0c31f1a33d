// The texts the shell derives: the application title, the three boxes' texts, the start-up
// show command. No window is needed.
#include <gtest/gtest.h>

#include <QtGlobal>
#include <string>

#include "forms/ApplicationTitle.h"
#include "forms/ErrorBox.h"
#include "runtime/ExecutableName.h"
#include "runtime/StartupShowCommand.h"

namespace {

struct TitleCase {
  const char* path;
  const char* title;
};

// Each title is the file name up to its first ".", with the first character kept as it is and the
// rest lowered. So "BMI.EXE" gives "Bmi", "bmi" stays "bmi", and a name that starts with "." gives
// an empty title. Dots in folder names are ignored, and a first character made of a surrogate pair
// is kept whole.
TEST(ApplicationTitle, follows_the_executable_file_name) {
  const TitleCase cases[] = {
      {"/opt/tools/BMI.EXE", "Bmi"},
      {"/opt/tools/bmi.exe", "bmi"},
      {"/home/u/My.Body.Index.exe", "My"},
      {"/usr/bin/CALC", "Calc"},
      {"/usr/bin/bmi", "bmi"},
      {"/x/Body Mass.Index.exe", "Body mass"},
      {"/home/u/.hidden", ""},
      {"/home/u/.BMI.EXE", ""},
      {"BMI.EXE", "Bmi"},
      {"/dir.with.stops/BMI", "Bmi"},
      {"/usr/bin/ÉCOLE.bin", "École"},
      {"/usr/bin/\U0001D400BC", "\U0001D400bc"},  // a first character outside the BMP
  };
  for (const TitleCase& c : cases)
    EXPECT_EQ(forms::ApplicationTitleFrom(c.path).toStdString(), c.title) << c.path;
}

TEST(ApplicationTitle, is_not_changed_by_a_long_folder) {
  // Longer than any fixed buffer a title was once read into.
  std::string folder;
  while (folder.size() < 600) folder += "/a-rather-long-folder-name";
  // A folder path of more than 600 characters comes before the file name, and only the file name
  // decides the title.
  EXPECT_EQ(forms::ApplicationTitleFrom(folder + "/BMI.EXE").toStdString(), "Bmi");
  // A 300-character name is not truncated: all 299 characters after the first are lowered.
  EXPECT_EQ(forms::ApplicationTitleFrom(folder + "/" + std::string(300, 'Q')).toStdString(),
            "Q" + std::string(299, 'q'));
}

struct TextCase {
  const char* message;
  const char* shown;
};

// A full stop is added only when the last code is above "." (0x2E). Digits, ":", "/" and every
// byte of a multi-byte character qualify. "!", ",", ")", "-", "'", space and tab are below it. A
// final "." already present is kept as the only one, and an empty message stays empty.
TEST(ErrorBoxText, gets_a_full_stop_when_the_last_character_is_above_a_full_stop) {
  const TextCase cases[] = {
      {"'abc' is not a valid floating point value", "'abc' is not a valid floating point value."},
      {"Floating point division by zero", "Floating point division by zero."},
      {"ends in a digit 7", "ends in a digit 7."},
      {"colon:", "colon:."},
      {"semicolon;", "semicolon;."},
      {"question?", "question?."},
      {"slash/", "slash/."},  // 0x2F, the first code above "."
      {"中文", "中文."},      // several bytes: always above
      {"é", "é."},
      {"already.", "already."},
      {"bang!", "bang!"},
      {"comma,", "comma,"},
      {"paren)", "paren)"},
      {"dash-", "dash-"},
      {"quote'", "quote'"},
      {"space ", "space "},
      {"tab\t", "tab\t"},
      {"", ""},
  };
  for (const TextCase& c : cases)
    EXPECT_EQ(forms::ErrorBoxText(c.message).toStdString(), c.shown) << c.message;
}

// The keep value is the total length of the result in UTF-16 units, with the ellipsis counted. For
// example, the 49-unit message with keep 46 loses "3 4 " (four units) for the one-unit ellipsis.
// Once the quoted part is gone entirely, the result stays "'…" plus the sentence, even when that
// is longer than keep.
TEST(ShortenedMessage, cuts_the_middle_of_the_quoted_text_and_keeps_the_sentence) {
  const QString sentence = QStringLiteral("' is not a valid floating point value");
  const struct {
    QString message;
    qsizetype keep;
    QString shortened;
  } cases[] = {
      {QStringLiteral("'1 2 3 4 5 6") + sentence, 46, QStringLiteral("'1 2 \u20265 6") + sentence},
      {QStringLiteral("'1 2 3 4 5 6") + sentence, 49,
       QStringLiteral("'1 2 3 4 5 6") + sentence},  // all of it fits
      {QStringLiteral("'1 2 3 4 5 6") + sentence, 39, QStringLiteral("'\u2026") + sentence},
      {QStringLiteral("'1 2 3 4 5 6") + sentence, 10,
       QStringLiteral("'\u2026") + sentence},  // the sentence is longer
      // Without quotes the middle of the whole goes.
      {QStringLiteral("abcdefghij"), 5, QStringLiteral("ab\u2026ij")},
      // A surrogate pair (U+20000) is never split: it goes whole with the part cut away.
      {QStringLiteral("'a\U00020000\U00020000b") + sentence, 42,
       QStringLiteral("'a\u2026b") + sentence},
      {QStringLiteral("'a\U00020000b\U00020000") + sentence, 42,
       QStringLiteral("'a\u2026") + sentence},
  };
  for (const auto& c : cases) {
    // The message and the shortened result are both QStrings, so lengths and the surrogate-pair
    // cases are measured in UTF-16 units.
    const QString shortened = forms::ShortenedMessage(c.message, c.keep);
    EXPECT_EQ(shortened.toStdString(), c.shortened.toStdString()) << c.keep;
  }
}

// The offset is printed as eight uppercase hex digits with leading zeros.
TEST(MainProgramErrorText, names_class_module_and_offset_and_ends_with_one_full_stop) {
  EXPECT_EQ(forms::MainProgramErrorText("EConvertError", "bmi", 0x1A2B3C,
                                        "'x' is not a valid floating point value")
                .toStdString(),
            "Exception EConvertError in module bmi at 001A2B3C.\n"
            "'x' is not a valid floating point value.");
  // Only a final "." stops the full stop here, unlike the error box.
  EXPECT_EQ(forms::MainProgramErrorText("EAbort", "m", 0xABCDEF01, "bang!").toStdString(),
            "Exception EAbort in module m at ABCDEF01.\nbang!.");
  EXPECT_EQ(forms::MainProgramErrorText("E", "m", 0, "done.").toStdString(),
            "Exception E in module m at 00000000.\ndone.");
  // An empty message gets no full stop, so the text ends right after the newline.
  EXPECT_EQ(forms::MainProgramErrorText("E", "m", 0, "").toStdString(),
            "Exception E in module m at 00000000.\n");
}

// The code is right-aligned in a field three wide, so 5 is printed as "  5".
TEST(InitialisationErrorText, puts_the_code_in_three_places_and_the_address_in_eight_hex_digits) {
  EXPECT_EQ(forms::InitialisationErrorText(217, 0x4A2C).toStdString(),
            "Runtime error 217 at 00004A2C");
  EXPECT_EQ(forms::InitialisationErrorText(5, 0xDEADBEEF).toStdString(),
            "Runtime error   5 at DEADBEEF");
}

// Names match without regard to case, and "minimized" maps to kShowMinNoActive. The numbers shown
// from 2 to 11 pass through unchanged. 12, -1, an empty text and an unknown word all fall back to
// kShowDefault.
TEST(StartupShowCommand, is_read_from_the_environment_variable) {
  const struct {
    const char* text;
    int command;
  } cases[] = {
      {"maximized", rt::kShowMaximized},
      {"MAXIMIZED", rt::kShowMaximized},
      {"minimized", rt::kShowMinNoActive},
      {"normal", rt::kShowNormal},
      {"3", 3},
      {"7", 7},
      {"2", 2},
      {"11", 11},
      {"12", rt::kShowDefault},
      {"", rt::kShowDefault},
      {"max", rt::kShowDefault},
      {"-1", rt::kShowDefault},
  };
  for (const auto& c : cases) EXPECT_EQ(rt::ShowCommandFromText(c.text), c.command) << c.text;

  setenv(rt::kShowCommandVariable, "maximized", 1);
  // StartupShowCommand returns the value stored by the last ReadStartupShowCommand call. The
  // variable must therefore be re-read after each change to the environment before the result
  // reflects it.
  rt::ReadStartupShowCommand();
  EXPECT_EQ(rt::StartupShowCommand(), rt::kShowMaximized);
  unsetenv(rt::kShowCommandVariable);
  // After the variable is unset, a fresh read gives kShowDefault rather than the maximized value
  // stored earlier.
  rt::ReadStartupShowCommand();
  EXPECT_EQ(rt::StartupShowCommand(), rt::kShowDefault);
}

// Kept out of line so that the return address lies in the calling test body, inside the test
// executable.
__attribute__((noinline)) const void* HereInTheExecutable() { return __builtin_return_address(0); }

TEST(ModuleOf, names_the_executable_or_the_library_that_holds_an_address) {
  const rt::ModuleAddress self = rt::ModuleOf(HereInTheExecutable());
  EXPECT_EQ(self.file_name, rt::FileNameOf(rt::ExecutablePath()));
  // The offset is relative to the module's base, not an absolute address, so it stays small.
  EXPECT_LT(self.offset, 0x10000000u);
  // A function of Qt's core library lives in libQt6Core.so.6.
  const rt::ModuleAddress qt = rt::ModuleOf(reinterpret_cast<const void*>(&::qVersion));
  EXPECT_EQ(qt.file_name, "libQt6Core.so.6");
  // A null address gives an offset of 0.
  EXPECT_EQ(rt::ModuleOf(nullptr).offset, 0u);
}

}  // namespace
