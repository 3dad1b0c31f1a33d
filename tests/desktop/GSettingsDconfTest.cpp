// GNOME's settings read from dconf's and GSettings' files without GIO, against files made by
// the real tools (glib-compile-schemas, dconf compile, dconf write on a private bus) and against
// what `gsettings get` says for the same files; every cut of a real database read safely; and a
// change seen through the watch from dconf's writer alone.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QVariantList>
#include <functional>
#include <string>
#include <vector>

#include "desktop/GSettingsDconf.h"
#include "desktop/GSettingsValue.h"
#include "desktop/GSettingsWatch.h"
#include "desktop/GVariantData.h"
#include "desktop/GvdbTable.h"
#include "tests/support/EnvironmentScope.h"

namespace desktop {
namespace {

const char kSchema[] = R"xml(<schemalist>
  <enum id="org.bmi.test.Look">
    <value nick="default" value="0"/>
    <value nick="prefer-dark" value="1"/>
  </enum>
  <schema id="org.bmi.test" path="/org/bmi/test/">
    <key name="look" enum="org.bmi.test.Look"><default>'default'</default></key>
    <key name="theme" type="s">
      <choices><choice value="light"/><choice value="dark"/></choices>
      <aliases><alias value="black" target="dark"/></aliases>
      <default>'light'</default>
    </key>
    <key name="name" type="s"><default>'%1'</default></key>
    <key name="flag" type="b"><default>false</default></key>
    <key name="list" type="as"><default>['one']</default></key>
    <key name="pairs" type="a(ss)"><default>[('xkb', 'us')]</default></key>
  </schema>
</schemalist>
)xml";

bool Write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Runs program with arguments; its standard output, trimmed, or nothing where it failed.
std::optional<QString> RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0)
    return std::nullopt;
  return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

bool HaveTools() {
  for (const char* tool : {"glib-compile-schemas", "dconf", "gsettings", "dbus-daemon"})
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) return false;
  return true;
}

// A private setup: a schema folder (GSETTINGS_SCHEMA_DIR) and a data folder whose schemas are
// found after it with another default, the user's database and a second one named by the
// profile as a file, each compiled by dconf from key files.
class DconfFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTools()) GTEST_SKIP() << "glib-compile-schemas, dconf, gsettings or dbus-daemon";
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(CompileSchema(Path("schemas"), "fallback"));
    ASSERT_TRUE(CompileSchema(Path("data/glib-2.0/schemas"), "second"));
    QDir().mkpath(Path("run"));
    QFile::setPermissions(Path("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env_.Set("GSETTINGS_SCHEMA_DIR", Path("schemas").toStdString());
    env_.Set("XDG_DATA_HOME", Path("data-home").toStdString());
    env_.Set("XDG_DATA_DIRS", Path("data").toStdString());
    env_.Set("XDG_CONFIG_HOME", Path("config").toStdString());
    env_.Set("XDG_RUNTIME_DIR", Path("run").toStdString());
    env_.Set("DCONF_PROFILE", Path("profile").toStdString());
    ASSERT_TRUE(Write(Path("profile"), "user-db:user\nfile-db:" + Path("site").toUtf8() + "\n"));
    ASSERT_TRUE(GSettingsUsesDconf()) << "dconf's GIO module is not installed";
  }

  QString Path(const QString& name) const { return dir_.filePath(name); }

  bool CompileSchema(const QString& folder, const char* fallback) {
    return Write(folder + "/org.bmi.test.gschema.xml",
                 QString::fromLatin1(kSchema).arg(fallback).toUtf8()) &&
           RunTool("glib-compile-schemas", {folder}).has_value();
  }

  // The database at file from a key file and, where given, a lock list.
  bool Compile(const QString& file, const QByteArray& keys, const QByteArray& locks = {}) {
    const QString source = file + ".d";
    if (!Write(source + "/keys", keys)) return false;
    if (!locks.isEmpty() && !Write(source + "/locks/locks", locks)) return false;
    QDir().mkpath(QFileInfo(file).path());
    return RunTool("dconf", {"compile", file, source}).has_value();
  }

  QString UserDatabase() const { return Path("config/dconf/user"); }

  bmi::test::EnvironmentScope env_{"GSETTINGS_BACKEND", "GIO_MODULE_DIR", "GIO_EXTRA_MODULES"};
  QTemporaryDir dir_;
};

enum class Damage { kNone, kTruncated, kGarbage };

struct Case {
  const char* name;
  QByteArray user;   // the user's database's key file; empty for no database
  QByteArray site;   // the profile's second database's key file
  QByteArray locks;  // its lock list
  Damage damage;     // done to the user's database
  const char* schema;
  const char* key;
  QVariant expected;      // invalid: schema or key not installed
  const char* gsettings;  // what gsettings get prints; nullptr where it fails
};

QVariantList Pairs(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  QVariantList list;
  for (const auto& [a, b] : pairs) list.append(QVariant(QVariantList{QString(a), QString(b)}));
  return list;
}

TEST_F(DconfFiles, values_are_those_gsettings_gives_for_the_same_files) {
  const QByteArray group = "[org/bmi/test]\n";
  const std::vector<Case> cases = {
      {"default from the first schema folder",
       {},
       {},
       {},
       Damage::kNone,
       "org.bmi.test",
       "name",
       QString("fallback"),
       "'fallback'"},
      {"user value",
       group + "name='mine'\n",
       {},
       {},
       Damage::kNone,
       "org.bmi.test",
       "name",
       QString("mine"),
       "'mine'"},
      {"second database below the user's",
       {},
       group + "name='site'\n",
       {},
       Damage::kNone,
       "org.bmi.test",
       "name",
       QString("site"),
       "'site'"},
      {"user's over the second",
       group + "name='mine'\n",
       group + "name='site'\n",
       {},
       Damage::kNone,
       "org.bmi.test",
       "name",
       QString("mine"),
       "'mine'"},
      {"locked in the second", group + "name='mine'\n", group + "name='site'\n",
       "/org/bmi/test/name\n", Damage::kNone, "org.bmi.test", "name", QString("site"), "'site'"},
      {"locked without a value", group + "name='mine'\n", group + "flag=true\n",
       "/org/bmi/test/name\n", Damage::kNone, "org.bmi.test", "name", QString("fallback"),
       "'fallback'"},
      {"a lock of another key", group + "name='mine'\n", group + "name='site'\n",
       "/org/bmi/test/flag\n", Damage::kNone, "org.bmi.test", "name", QString("mine"), "'mine'"},
      {"value of the wrong type",
       group + "name=true\n",
       group + "name='site'\n",
       {},
       Damage::kNone,
       "org.bmi.test",
       "name",
       QString("fallback"),
       "'fallback'"},
      {"boolean",
       group + "flag=true\n",
       {},
       {},
       Damage::kNone,
       "org.bmi.test",
       "flag",
       true,
       "true"},
      {"boolean default", {}, {}, {}, Damage::kNone, "org.bmi.test", "flag", false, "false"},
      {"string list",
       group + "list=['a', 'bc', '']\n",
       {},
       {},
       Damage::kNone,
       "org.bmi.test",
       "list",
       QVariantList{QString("a"), QString("bc"), QString("")},
       "['a', 'bc', '']"},
      {"empty string list",
       group + "list=@as []\n",
       {},
       {},
       Damage::kNone,
       "org.bmi.test",
       "list",
       QVariantList{},
       "@as []"},
      {"pairs",
       group + "pairs=[('xkb', 'de'), ('ibus', 'libzhuyin')]\n",
       {},
       {},
       Damage::kNone,
       "org.bmi.test",
       "pairs",
       Pairs({{"xkb", "de"}, {"ibus", "libzhuyin"}}),
       "[('xkb', 'de'), ('ibus', 'libzhuyin')]"},
      {"pairs default",
       {},
       {},
       {},
       Damage::kNone,
       "org.bmi.test",
       "pairs",
       Pairs({{"xkb", "us"}}),
       "[('xkb', 'us')]"},
      {"enumeration's nick",
       group + "look='prefer-dark'\n",
       {},
       {},
       Damage::kNone,
       "org.bmi.test",
       "look",
       QString("prefer-dark"),
       "'prefer-dark'"},
      {"no nick of the enumeration",
       group + "look='bogus'\n",
       {},
       {},
       Damage::kNone,
       "org.bmi.test",
       "look",
       QString("default"),
       "'default'"},
      {"a choice",
       group + "theme='dark'\n",
       {},
       {},
       Damage::kNone,
       "org.bmi.test",
       "theme",
       QString("dark"),
       "'dark'"},
      {"an alias of a choice",
       group + "theme='black'\n",
       {},
       {},
       Damage::kNone,
       "org.bmi.test",
       "theme",
       QString("dark"),
       "'dark'"},
      {"no choice",
       group + "theme='blue'\n",
       {},
       {},
       Damage::kNone,
       "org.bmi.test",
       "theme",
       QString("light"),
       "'light'"},
      {"key not installed",
       group + "other='x'\n",
       {},
       {},
       Damage::kNone,
       "org.bmi.test",
       "other",
       QVariant(),
       nullptr},
      {"schema not installed",
       {},
       {},
       {},
       Damage::kNone,
       "org.bmi.none",
       "name",
       QVariant(),
       nullptr},
      {"truncated user database",
       group + "name='mine'\n",
       {},
       {},
       Damage::kTruncated,
       "org.bmi.test",
       "name",
       QString("fallback"),
       "'fallback'"},
      {"corrupt user database",
       group + "name='mine'\n",
       group + "name='site'\n",
       {},
       Damage::kGarbage,
       "org.bmi.test",
       "name",
       QString("site"),
       "'site'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(UserDatabase());
    QFile::remove(Path("site"));
    if (!c.user.isEmpty()) {
      ASSERT_TRUE(Compile(UserDatabase(), c.user));
    }
    if (!c.site.isEmpty()) {
      ASSERT_TRUE(Compile(Path("site"), c.site, c.locks));
    }
    if (c.damage != Damage::kNone) {
      QFile file(UserDatabase());
      ASSERT_TRUE(file.open(QIODevice::ReadWrite));
      if (c.damage == Damage::kTruncated) {
        ASSERT_TRUE(file.resize(file.size() / 2));
      } else {
        // The header kept, the tables overwritten.
        file.seek(24);
        file.write(QByteArray(static_cast<int>(file.size()) - 24, '\x5a'));
      }
    }
    // What gsettings prints, or "failed" where it fails (a schema or key not installed).
    const std::string gsettings =
        RunTool("gsettings", {"get", c.schema, c.key}).value_or("failed").toStdString();
    EXPECT_EQ(gsettings, c.gsettings ? c.gsettings : "failed") << "the row is not GLib's";
    const QVariant value = GSettingsValue(c.schema, c.key);
    EXPECT_EQ(value, c.expected) << value.toString().toStdString() << " / "
                                 << value.toStringList().join(',').toStdString();
  }
}

// A profile named, not a path: found in a data folder's dconf/profile; a name found nowhere is
// dconf's null configuration, where even the user's own value is not read.
TEST_F(DconfFiles, a_named_profile_is_looked_for_as_dconf_does) {
  ASSERT_TRUE(Compile(UserDatabase(), "[org/bmi/test]\nname='mine'\n"));
  ASSERT_TRUE(Compile(Path("site"), "[org/bmi/test]\nname='site'\n", "/org/bmi/test/name\n"));
  ASSERT_TRUE(Write(Path("data/dconf/profile/locked"),
                    "# the site's lock\nuser-db:user\nfile-db:" + Path("site").toUtf8() + "\n"));
  const struct {
    const char* profile;
    const char* expected;
  } rows[] = {{"locked", "site"}, {"nowhere", "fallback"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.profile);
    env_.Set("DCONF_PROFILE", row.profile);
    EXPECT_EQ(RunTool("gsettings", {"get", "org.bmi.test", "name"}).value_or("failed"),
              QString("'%1'").arg(row.expected))
        << "the row is not GLib's";
    EXPECT_EQ(GSettingsValue("org.bmi.test", "name"), QString(row.expected));
  }
}

// Every cut of a real database, and every byte of it changed, is read without reading outside
// it: each lookup gives the right value or none (the sanitizer build checks the bounds).
TEST_F(DconfFiles, every_cut_and_every_changed_byte_of_a_database_is_read_safely) {
  ASSERT_TRUE(Compile(UserDatabase(), "[org/bmi/test]\nname='mine'\nlist=['a', 'b']\n",
                      "/org/bmi/test/name\n"));
  QFile file(UserDatabase());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray whole = file.readAll();
  const auto read = [](const QByteArray& bytes) {
    const std::string copy = bytes.toStdString();  // exactly its bytes, for the sanitizer
    const std::optional<GvdbTable> table = GvdbTable::Open(copy);
    if (!table) return std::string("none");
    std::string seen;
    if (const std::optional<GVariantData> name = table->Value("/org/bmi/test/name"))
      seen += name->String().value_or("bad");
    if (const std::optional<GVariantData> list = table->Value("/org/bmi/test/list"))
      seen += "|" + ToQVariant(*list).toStringList().join(',').toStdString();
    if (const std::optional<GvdbTable> locks = table->Table(".locks"))
      seen += locks->Value("/org/bmi/test/name") ? "|locked" : "|unlocked";
    return seen;
  };
  EXPECT_EQ(read(whole), "mine|a,b|locked");
  for (int size = 0; size < whole.size(); ++size) {
    const std::string seen = read(whole.left(size));
    EXPECT_TRUE(seen == "none" || seen.find("bad") == std::string::npos) << size << ": " << seen;
  }
  for (int at = 0; at < whole.size(); ++at) {
    QByteArray changed = whole;
    changed[at] = static_cast<char>(changed[at] ^ 0xa5);
    read(changed);
  }
}

TEST(GVariantData, framing_is_read_as_documented_and_bad_framing_is_none) {
  // The header's example: ["ab", "c"], each item's end after the items.
  const std::string list("ab\0c\0\x03\x05", 7);
  const std::optional<std::vector<GVariantData>> items = GVariantData("as", list).Children();
  ASSERT_TRUE(items.has_value());
  ASSERT_EQ(items->size(), 2u);
  EXPECT_EQ((*items)[0].String(), "ab");
  EXPECT_EQ((*items)[1].String(), "c");
  // The last end past the data, an end before the item's start.
  EXPECT_FALSE(GVariantData("as", std::string("ab\0c\0\x03\x08", 7)).Children());
  EXPECT_FALSE(GVariantData("as", std::string("ab\0c\0\x04\x03", 7)).Children());
  // A string without its zero, or with one inside.
  EXPECT_FALSE(GVariantData("s", "ab").String());
  EXPECT_FALSE(GVariantData("s", std::string("a\0b\0", 4)).String());
  // The variant's example, and a type after the zero that is not one complete type.
  EXPECT_EQ(GVariantData::FromVariant(std::string("hi\0\0s", 5))->String(), "hi");
  EXPECT_FALSE(GVariantData::FromVariant(std::string("hi\0\0ss", 6)));
  EXPECT_FALSE(GVariantData::FromVariant(std::string("hi\0\0(s", 6)));
  // A fixed-size tuple's size is exact; a boolean is 0 or 1.
  EXPECT_FALSE(GVariantData("(yu)", std::string(7, '\0')).Children());
  EXPECT_EQ(GVariantData("(yu)", std::string(8, '\0')).Children()->size(), 2u);
  EXPECT_FALSE(GVariantData("b", "\x02").Boolean());
  EXPECT_EQ(GVariantData::TypeLength("a(ss)x"), 5u);
  EXPECT_EQ(GVariantData::TypeLength(std::string(200, 'a') + "s"), 0u);
  EXPECT_EQ(GVariantData::TypeLength("{as}"), 0u) << "a dictionary's key is a basic type";
}

// A private session bus for the watch: dconf's writer is started on it by dconf write.
class DconfWatch : public DconfFiles {
 protected:
  void SetUp() override {
    DconfFiles::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    bus_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    ASSERT_TRUE(bus_.waitForStarted());
    QByteArray address;
    while (!address.contains('\n') && bus_.waitForReadyRead(30000)) address += bus_.readAll();
    ASSERT_TRUE(address.contains('\n'));
    // Before the program's first use of the session bus, which then stays this one.
    env_.Set("DBUS_SESSION_BUS_ADDRESS", address.trimmed().toStdString());
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
  }
  void TearDown() override {
    bus_.terminate();
    bus_.waitForFinished();
  }

  // Runs the event loop until done holds, for at most a minute.
  static bool Until(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 60000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
      QThread::msleep(10);
    }
    return done();
  }

  QProcess bus_;
};

TEST_F(DconfWatch, a_change_by_dconfs_writer_is_seen_and_a_notice_from_anyone_else_is_not) {
  std::vector<std::string> seen;  // the value at each notice
  GSettingsWatch* watch_pointer = nullptr;
  GSettingsWatch watch("org.bmi.test", "name", [&] { seen.push_back(watch_pointer->Value()); });
  watch_pointer = &watch;
  EXPECT_EQ(watch.Value(), "fallback");
  ASSERT_TRUE(RunTool("dconf", {"write", "/org/bmi/test/name", "'live'"}));
  ASSERT_TRUE(Until([&] { return !seen.empty(); })) << "no notice of the writer's change";
  EXPECT_EQ(seen, std::vector<std::string>{"live"});
  // Another sender's notice of a change made behind the writer's back is not taken.
  ASSERT_TRUE(Compile(UserDatabase(), "[org/bmi/test]\nname='forged'\n"));
  QDBusMessage forged =
      QDBusMessage::createSignal("/ca/desrt/dconf/Writer/user", "ca.desrt.dconf.Writer", "Notify");
  forged << QString("/org/bmi/test/name") << QStringList{QString()} << QString();
  ASSERT_TRUE(QDBusConnection::sessionBus().send(forged));
  ASSERT_TRUE(RunTool("dconf", {"write", "/org/bmi/test/name", "'final'"}));
  ASSERT_TRUE(Until([&] { return seen.size() >= 2; }));
  EXPECT_EQ(seen, (std::vector<std::string>{"live", "final"}));
  EXPECT_EQ(watch.Value(), "final");
  // A reset of the key's folder is a change of the key.
  ASSERT_TRUE(RunTool("dconf", {"reset", "-f", "/org/bmi/"}));
  ASSERT_TRUE(Until([&] { return seen.size() >= 3; }));
  EXPECT_EQ(seen.back(), "fallback");
}

}  // namespace
}  // namespace desktop
