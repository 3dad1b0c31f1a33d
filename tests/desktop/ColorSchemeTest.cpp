// KDE's colour scheme while the program runs: kdeglobals' colours as the look and the palette,
// and its replacement by a rename as a notice. (The portal and GSettings are tried against the
// real program in the theme test.)
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>
#include <vector>

#include "desktop/ColorScheme.h"

namespace desktop {
namespace {

class KdeColorScheme : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kNames)
      saved_.push_back(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name))
                                                       : std::nullopt);
    ASSERT_TRUE(folder_.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder_.path()));
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    // No portal of the machine's answers in its place.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
  }
  void TearDown() override {
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
      if (saved_[i]) {
        qputenv(kNames[i], *saved_[i]);
      } else {
        qunsetenv(kNames[i]);
      }
    }
  }
  // As KDE saves: a new file renamed over the old one.
  void Replace(const QByteArray& text) {
    const QString file = folder_.filePath(QStringLiteral("kdeglobals"));
    QFile part(file + QStringLiteral(".new"));
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    part.write(text);
    part.close();
    ASSERT_EQ(std::rename(QFile::encodeName(part.fileName()), QFile::encodeName(file)), 0);
  }

  static constexpr const char* kNames[] = {"XDG_CONFIG_HOME", "XDG_CURRENT_DESKTOP",
                                           "DBUS_SESSION_BUS_ADDRESS"};
  std::vector<std::optional<QByteArray>> saved_;
  QTemporaryDir folder_;
};

constexpr char kBreezeDark[] =
    "[Colors:Button]\nBackgroundNormal=49,54,59\nForegroundNormal=252,252,252\n"
    "[Colors:View]\nBackgroundNormal=27,30,32\nForegroundNormal=252,252,252\n"
    "[Colors:Window]\nBackgroundNormal=42,46,50\nForegroundNormal=252,252,252\n";
constexpr char kBreezeLight[] =
    "[Colors:Button]\nBackgroundNormal=252,252,252\nForegroundNormal=35,38,41\n"
    "[Colors:Window]\nBackgroundNormal=239,240,241\nForegroundNormal=35,38,41\n";

TEST_F(KdeColorScheme, the_window_colour_against_its_text_is_the_look_and_the_palette_follows) {
  const QPalette base(Qt::red);
  ColorScheme scheme;
  EXPECT_EQ(scheme.Current(), ColorScheme::Look::kNoPreference) << "no kdeglobals";
  EXPECT_FALSE(scheme.DesktopPalette(base));
  QSignalSpy changed(&scheme, &ColorScheme::Changed);

  Replace(kBreezeDark);
  ASSERT_TRUE(changed.wait(3000)) << "to dark";
  EXPECT_EQ(scheme.Current(), ColorScheme::Look::kDark);
  std::optional<QPalette> palette = scheme.DesktopPalette(base);
  ASSERT_TRUE(palette);
  // The window's colour and the buttons' stay apart, as the scheme has them.
  EXPECT_EQ(palette->color(QPalette::Window), QColor(42, 46, 50));
  EXPECT_EQ(palette->color(QPalette::Button), QColor(49, 54, 59));
  EXPECT_EQ(palette->color(QPalette::Base), QColor(27, 30, 32));
  EXPECT_EQ(palette->color(QPalette::Text), QColor(252, 252, 252));
  // What the scheme leaves out comes from the base.
  EXPECT_EQ(palette->color(QPalette::ToolTipBase), base.color(QPalette::ToolTipBase));

  changed.clear();
  Replace(kBreezeLight);
  ASSERT_TRUE(changed.wait(3000)) << "to light";
  EXPECT_EQ(scheme.Current(), ColorScheme::Look::kLight);
  palette = scheme.DesktopPalette(base);
  ASSERT_TRUE(palette);
  EXPECT_EQ(palette->color(QPalette::Window), QColor(239, 240, 241));
  EXPECT_EQ(palette->color(QPalette::Base), base.color(QPalette::Base)) << "no view colours";

  // A rewrite with the same text is no news; a scheme with no window colour is none.
  changed.clear();
  Replace(kBreezeLight);
  EXPECT_FALSE(changed.wait(500));
  Replace("[General]\nColorScheme=Mine\n[Colors:Window]\nBackgroundNormal=oops\n");
  ASSERT_TRUE(changed.wait(3000)) << "no colours";
  EXPECT_EQ(scheme.Current(), ColorScheme::Look::kNoPreference);
  EXPECT_FALSE(scheme.DesktopPalette(base));
}

}  // namespace
}  // namespace desktop
