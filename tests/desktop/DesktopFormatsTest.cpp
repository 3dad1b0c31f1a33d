// Plasma's number format while the program runs: its file replaced by a rename or edited in
// place, which of those changes are news, and what takes the file's place that is no
// configuration file at all.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <string>

#include "desktop/DesktopFormats.h"
#include "runtime/KdeConfig.h"
#include "tests/support/EnvironmentScope.h"

namespace desktop {
namespace {

class PlasmaFormatsWatch : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    env_.Set("XDG_CONFIG_HOME", QFile::encodeName(folder_.path()).toStdString());
    env_.Set("XDG_CURRENT_DESKTOP", "KDE");
    env_.Set("LANG", "C.UTF-8");
  }
  QString File() const { return folder_.filePath(QStringLiteral("plasma-localerc")); }
  // As Plasma saves: a new file renamed over the old one.
  void Replace(const QByteArray& text) {
    const QString part = File() + QStringLiteral(".new");
    QFile file(part);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    ASSERT_EQ(std::rename(QFile::encodeName(part), QFile::encodeName(File())), 0);
  }
  void Append(const QByteArray& text) {
    QFile file(File());
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(text);
  }

  bmi::test::EnvironmentScope env_{"LC_ALL", "LC_NUMERIC", "LANG", "XDG_CURRENT_DESKTOP",
                                   "XDG_CONFIG_HOME"};
  QTemporaryDir folder_;
};

TEST_F(PlasmaFormatsWatch, each_change_of_the_formats_is_one_notice_and_other_writes_are_none) {
  DesktopFormats formats;
  QSignalSpy changed(&formats, &DesktopFormats::Changed);
  EXPECT_EQ(formats.DefaultNumericLocale(), "C.UTF-8");

  Replace("[Formats]\nLC_NUMERIC=de_DE.UTF-8\n");
  ASSERT_TRUE(changed.wait(3000)) << "a new file";
  EXPECT_EQ(formats.DefaultNumericLocale(), "de_DE.UTF-8");

  // Another group, and another file in the folder: no news.
  Replace("[Formats]\nLC_NUMERIC=de_DE.UTF-8\n[Translations]\nLANGUAGE=de\n");
  QFile other(QDir(folder_.path()).filePath(QStringLiteral("kdeglobals")));
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.write("[General]\n");
  other.close();
  EXPECT_FALSE(changed.wait(500));
  EXPECT_EQ(changed.count(), 1);

  // Replaced again, then edited in place: the watch follows the new file.
  Replace("[Formats]\nLC_NUMERIC=ps_AF.UTF-8\n");
  ASSERT_TRUE(changed.wait(3000)) << "replaced again";
  EXPECT_EQ(formats.DefaultNumericLocale(), "ps_AF.UTF-8");
  changed.clear();
  Append("LANG=fr_FR.UTF-8\n");
  ASSERT_TRUE(changed.wait(3000)) << "edited in place";

  changed.clear();
  ASSERT_TRUE(QFile::remove(File()));
  ASSERT_TRUE(changed.wait(3000)) << "removed";
  EXPECT_EQ(formats.DefaultNumericLocale(), "C.UTF-8");
}

// Each of these in the file's place, at start and while running, counts as no setting: no
// wait for a writer, no endless read, no error.
TEST_F(PlasmaFormatsWatch, what_is_no_regular_file_of_a_sane_size_is_no_setting) {
  const QByteArray setting = "[Formats]\nLC_NUMERIC=de_DE.UTF-8\n";
  const std::pair<const char*, std::function<void(const QString&)>> kinds[] = {
      {"a FIFO with no writer",
       [](const QString& path) { ASSERT_EQ(mkfifo(QFile::encodeName(path), 0600), 0); }},
      {"a link to /dev/zero",
       [](const QString& path) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path)); }},
      {"a folder", [](const QString& path) { ASSERT_TRUE(QDir().mkdir(path)); }},
      {"a file past the limit, the setting at its start",
       [&setting](const QString& path) {
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         file.write(setting);
         file.write(QByteArray(static_cast<int>(rt::kKdeConfigFileLimit), '#'));
       }},
  };
  for (const auto& [what, make] : kinds) {
    SCOPED_TRACE(what);
    const QString odd = File() + QStringLiteral(".odd");
    {
      make(File());
      DesktopFormats formats;
      EXPECT_EQ(formats.DefaultNumericLocale(), "C.UTF-8") << "at start";
    }
    ASSERT_EQ(std::rename(QFile::encodeName(File()), QFile::encodeName(odd)), 0);
    Replace(setting);
    DesktopFormats formats;
    QSignalSpy changed(&formats, &DesktopFormats::Changed);
    ASSERT_EQ(formats.DefaultNumericLocale(), "de_DE.UTF-8");
    // The odd one takes the regular file's place by a rename, as Plasma saves; a folder cannot
    // be renamed over a file, so the file goes first.
    if (std::rename(QFile::encodeName(odd), QFile::encodeName(File())) != 0) {
      ASSERT_TRUE(QFile::remove(File()));
      ASSERT_EQ(std::rename(QFile::encodeName(odd), QFile::encodeName(File())), 0);
    }
    ASSERT_TRUE(changed.wait(3000)) << "while running";
    EXPECT_EQ(formats.DefaultNumericLocale(), "C.UTF-8") << "while running";
    ASSERT_TRUE(QFile::remove(File()) || QDir().rmdir(File()));
  }
}

}  // namespace
}  // namespace desktop
