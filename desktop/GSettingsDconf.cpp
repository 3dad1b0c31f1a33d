#include "desktop/GSettingsDconf.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QVariantList>
#include <algorithm>
#include <vector>

#include "desktop/GVariantData.h"
#include "desktop/GvdbTable.h"
#include "runtime/SettingsFile.h"
#include "runtime/UserFolders.h"

namespace desktop {

namespace {

// No setting's file comes near this; a larger one is not read into memory.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

// The whole of a file, or nothing when it cannot be read, is too large or is no regular file
// (a FIFO in a database's place must not hold the program).
QByteArray ReadFile(const QString& path) {
  const std::string bytes =
      rt::ReadSettingsFile(QFile::encodeName(path).toStdString(), kMaxFileSize);
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string_view View(const QByteArray& bytes) {
  return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString Environment(const char* name) { return qEnvironmentVariable(name); }

QString Home() { return Environment("HOME"); }

// An XDG base folder: the variable where it names an absolute path, else fallback under $HOME.
QString UserFolder(const char* variable, const char* fallback) {
  const QString value = Environment(variable);
  if (value.startsWith(u'/')) return value;
  const QString home = Home();
  return home.isEmpty() ? QString() : home + u'/' + QLatin1String(fallback);
}

// $XDG_DATA_DIRS, else GLib's default.
QStringList SystemDataFolders() {
  QString data_dirs = Environment("XDG_DATA_DIRS");
  if (data_dirs.isEmpty()) data_dirs = QStringLiteral("/usr/local/share/:/usr/share/");
  return data_dirs.split(u':', Qt::SkipEmptyParts);
}

QStringList SchemaFolders() {
  QStringList folders;
  for (const QString& folder : Environment("GSETTINGS_SCHEMA_DIR").split(u':', Qt::SkipEmptyParts))
    folders << folder;
  const QString data_home = UserFolder("XDG_DATA_HOME", ".local/share");
  if (!data_home.isEmpty()) folders << data_home + QStringLiteral("/glib-2.0/schemas");
  for (const QString& folder : SystemDataFolders())
    folders << folder + QStringLiteral("/glib-2.0/schemas");
  return folders;
}

// A named profile as dconf finds it: in /etc/dconf/profile, else in each data folder's
// dconf/profile; empty when none has it.
QString NamedProfile(const QString& name) {
  QStringList prefixes{QStringLiteral("/etc")};
  prefixes << SystemDataFolders();
  for (const QString& prefix : prefixes) {
    const QString file = prefix + QStringLiteral("/dconf/profile/") + name;
    if (QFileInfo::exists(file)) return file;
  }
  return {};
}

QString ProfileFile() {
  const QString named = Environment("DCONF_PROFILE");
  if (!named.isEmpty()) return named.startsWith(u'/') ? named : NamedProfile(named);
  const QString runtime = Environment("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty()) {
    const QString file = runtime + QStringLiteral("/dconf/profile");
    if (QFileInfo::exists(file)) return file;
  }
  return NamedProfile(QStringLiteral("user"));
}

// The database files of the profile, in its order: the first is the user's.
QStringList ProfileDatabases() {
  const QString user_config = QString::fromStdString(rt::UserConfigFolder());
  const auto user_db = [&user_config](const QString& name) {
    return user_config.isEmpty() ? QString() : user_config + QStringLiteral("/dconf/") + name;
  };
  const QString profile = ProfileFile();
  if (profile.isEmpty() && Environment("DCONF_PROFILE").isEmpty())
    return {user_db(QStringLiteral("user"))};
  // A named profile that cannot be read is dconf's null configuration: no databases.
  QStringList files;
  for (QString line : QString::fromUtf8(ReadFile(profile)).split(u'\n')) {
    line = line.section(u'#', 0, 0).trimmed();
    if (line.startsWith(QLatin1String("user-db:")))
      files << user_db(line.mid(8));
    else if (line.startsWith(QLatin1String("system-db:")))
      files << QStringLiteral("/etc/dconf/db/") + line.mid(10);
    else if (line.startsWith(QLatin1String("file-db:")))
      files << line.mid(8);
    else if (!line.isEmpty())
      files << QString();  // a kind this reader does not know keeps its place, empty
  }
  return files;
}

// GLib's string info map: each entry a 32-bit little-endian number, then the string as 0xff (a
// choice) or 0xfe (an alias), its bytes, a zero, more zeros to a multiple of four bytes and at
// least eight, with 0xff as the last byte. An alias's number is the index of the word that holds
// its target's number. A string is looked for as those words, from the second word on, as GLib
// scans. "foo" (1), "bar" (2) and "baz" an alias of "bar" (whose number is word 3):
//   01 00 00 00  ff 'f' 'o' 'o'  00 00 00 ff  02 00 00 00  ff 'b' 'a' 'r'  00 00 00 ff
//   03 00 00 00  fe 'b' 'a' 'z'  00 00 00 ff
class Choices {
 public:
  explicit Choices(std::string_view map) : map_(map) {}

  // The string itself where it is a choice, its target where it is an alias, else none.
  std::optional<std::string> Fixed(const std::string& text) const {
    if (Find(text, false)) return text;
    const std::optional<std::size_t> alias = Find(text, true);
    if (!alias) return std::nullopt;
    const std::size_t target = Word(*alias);
    if (target >= Words()) return std::nullopt;
    const std::size_t start = 4 * (target + 1) + 1;
    if (start >= map_.size()) return std::nullopt;
    const std::size_t zero = map_.find('\0', start);
    if (zero == std::string_view::npos) return std::nullopt;
    return std::string(map_.substr(start, zero - start));
  }

 private:
  // GLib's longest string in a map; a longer one it takes as valid without looking.
  static constexpr std::size_t kMaxWords = 17;

  std::size_t Words() const { return map_.size() / 4; }
  std::size_t Word(std::size_t i) const {
    std::size_t value = 0;
    for (std::size_t b = 0; b < 4; ++b)
      value |= static_cast<std::size_t>(static_cast<unsigned char>(map_[4 * i + b])) << (8 * b);
    return value;
  }

  // The index of the number word before text's words, as GLib's scan finds it.
  std::optional<std::size_t> Find(const std::string& text, bool alias) const {
    if (Words() == 0) return std::nullopt;
    const std::size_t n = std::max<std::size_t>(2, (text.size() + 6) >> 2);
    if (n > kMaxWords) return alias ? std::nullopt : std::optional<std::size_t>(0);
    std::string pattern(4 * n, '\0');
    pattern[0] = static_cast<char>(alias ? 0xfe : 0xff);
    pattern.replace(1, text.size(), text);
    pattern.back() = static_cast<char>(0xff);
    const std::size_t length = Words() - 1;
    std::size_t i = 0;
    while (i + n <= length) {
      std::size_t j = 0;
      while (j < n && map_.compare(4 * (1 + i + j), 4, pattern, 4 * j, 4) == 0) ++j;
      if (j == n) return i;
      i += j ? j : 1;
    }
    return std::nullopt;
  }

  std::string_view map_;
};

// value limited to the key's choices as GSettings limits it: none where a string is neither a
// choice nor an alias.
QVariant WithinChoices(const GSettingsSchemaKey& key, const QVariant& value) {
  if (key.choices.empty()) return value;
  const Choices choices(key.choices);
  if (value.metaType() == QMetaType::fromType<QString>()) {
    const std::optional<std::string> fixed = choices.Fixed(value.toString().toStdString());
    return fixed ? QVariant(QString::fromStdString(*fixed)) : QVariant();
  }
  if (value.metaType() != QMetaType::fromType<QVariantList>()) return value;
  QVariantList items;
  for (const QVariant& item : value.toList()) {
    QVariant fixed = WithinChoices(key, item);
    if (!fixed.isValid()) return {};
    items.append(std::move(fixed));
  }
  return items;
}

}  // namespace

QString DconfWriterPath() {
  QString name = QStringLiteral("user");
  const QStringList files = ProfileDatabases();
  const QString user_config = QString::fromStdString(rt::UserConfigFolder());
  if (!files.isEmpty() && !user_config.isEmpty() &&
      files.front().startsWith(user_config + QStringLiteral("/dconf/")))
    name = files.front().mid(user_config.size() + 7);
  return QStringLiteral("/ca/desrt/dconf/Writer/") + name;
}

bool GSettingsUsesDconf() {
  static const bool uses = [] {
    const QString backend = Environment("GSETTINGS_BACKEND");
    if (!backend.isEmpty() && backend != QLatin1String("dconf")) return false;
    QStringList folders = Environment("GIO_EXTRA_MODULES").split(u':', Qt::SkipEmptyParts);
    const QString module_dir = Environment("GIO_MODULE_DIR");
    folders << (module_dir.isEmpty() ? QStringLiteral(BMI_GIO_MODULE_DIR) : module_dir);
    for (const QString& folder : folders)
      if (QFileInfo::exists(folder + QStringLiteral("/libdconfsettings.so"))) return true;
    return false;
  }();
  return uses;
}

QVariant ToQVariant(const GVariantData& value) {
  if (const std::optional<std::string> text = value.String()) return QString::fromStdString(*text);
  if (const std::optional<bool> flag = value.Boolean()) return *flag;
  const std::string_view type = value.Type();
  if (type.empty() || (type[0] != 'a' && type[0] != '(' && type[0] != '{' && type[0] != 'v'))
    return {};
  const std::optional<std::vector<GVariantData>> children = value.Children();
  if (!children) return {};
  QVariantList items;
  for (const GVariantData& child : *children) {
    QVariant item = ToQVariant(child);
    if (!item.isValid()) return {};
    items.append(std::move(item));
  }
  return items;
}

std::optional<GSettingsSchemaKey> FindGSettingsKey(const char* schema, const char* key) {
  for (const QString& folder : SchemaFolders()) {
    const QByteArray bytes = ReadFile(folder + QStringLiteral("/gschemas.compiled"));
    const std::optional<GvdbTable> root = GvdbTable::Open(View(bytes));
    if (!root) continue;
    const std::optional<GvdbTable> table = root->Table(schema);
    if (!table) continue;
    // The first folder with the schema decides, whether or not it has the key.
    const std::optional<GVariantData> path = table->Value(".path");
    const std::optional<std::string> path_text = path ? path->String() : std::nullopt;
    const std::optional<GVariantData> entry = table->Value(key);
    if (!path_text || !entry || entry->Type().empty() || entry->Type()[0] != '(')
      return std::nullopt;
    // The entry: the default, then the options (translation, choices, range) as (y...) tuples.
    const std::optional<std::vector<GVariantData>> members = entry->Children();
    if (!members || members->empty()) return std::nullopt;
    GSettingsSchemaKey found{
        *path_text + key, std::string(members->front().Type()), ToQVariant(members->front()), {}};
    if (!found.default_value.isValid()) return std::nullopt;
    // The options: (y...) with y 'e' an enumeration, 'f' flags, 'c' choices, each an au map.
    for (std::size_t i = 1; i < members->size(); ++i) {
      const std::optional<std::vector<GVariantData>> option = (*members)[i].Children();
      if (!option || option->size() != 2 || option->front().Type() != "y" ||
          option->front().Bytes().size() != 1 || (*option)[1].Type() != "au")
        continue;
      const char code = option->front().Bytes()[0];
      if (code == 'e' || code == 'f' || code == 'c') found.choices = (*option)[1].Bytes();
    }
    return found;
  }
  return std::nullopt;
}

QVariant DconfValue(const GSettingsSchemaKey& key) {
  const QStringList files = ProfileDatabases();
  std::vector<QByteArray> bytes;
  std::vector<std::optional<GvdbTable>> tables;
  bytes.reserve(static_cast<std::size_t>(files.size()));
  for (const QString& file : files) {
    bytes.push_back(file.isEmpty() ? QByteArray() : ReadFile(file));
    tables.push_back(GvdbTable::Open(View(bytes.back())));
  }
  // A lock in the user's own database does not count.
  std::size_t first = 0;
  for (std::size_t i = tables.size(); i-- > 1;) {
    const std::optional<GvdbTable> locks = tables[i] ? tables[i]->Table(".locks") : std::nullopt;
    if (locks && locks->Value(key.dconf_key)) {
      first = i;
      break;
    }
  }
  for (std::size_t i = first; i < tables.size(); ++i) {
    const std::optional<GVariantData> value =
        tables[i] ? tables[i]->Value(key.dconf_key) : std::nullopt;
    if (!value) continue;
    if (value->Type() != key.type) break;
    const QVariant result = WithinChoices(key, ToQVariant(*value));
    return result.isValid() ? result : key.default_value;
  }
  return key.default_value;
}

}  // namespace desktop
