#include "desktop/GSettingsDconf.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QVariantList>
#include <vector>

#include "desktop/GVariantData.h"
#include "desktop/GvdbTable.h"
#include "runtime/UserFolders.h"

namespace desktop {

namespace {

// No setting's file comes near this; a larger one is not read into memory.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

// The whole of a file, or nothing when it cannot be read or is too large.
QByteArray ReadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileSize) return {};
  return file.read(kMaxFileSize);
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

QStringList SchemaFolders() {
  QStringList folders;
  for (const QString& folder : Environment("GSETTINGS_SCHEMA_DIR").split(u':', Qt::SkipEmptyParts))
    folders << folder;
  const QString data_home = UserFolder("XDG_DATA_HOME", ".local/share");
  if (!data_home.isEmpty()) folders << data_home + QStringLiteral("/glib-2.0/schemas");
  QString data_dirs = Environment("XDG_DATA_DIRS");
  if (data_dirs.isEmpty()) data_dirs = QStringLiteral("/usr/local/share/:/usr/share/");
  for (const QString& folder : data_dirs.split(u':', Qt::SkipEmptyParts))
    folders << folder + QStringLiteral("/glib-2.0/schemas");
  return folders;
}

QString ProfileFile() {
  const QString named = Environment("DCONF_PROFILE");
  if (!named.isEmpty())
    return named.startsWith(u'/') ? named : QStringLiteral("/etc/dconf/profile/") + named;
  const QString runtime = Environment("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty()) {
    const QString file = runtime + QStringLiteral("/dconf/profile");
    if (QFileInfo::exists(file)) return file;
  }
  const QString user = QStringLiteral("/etc/dconf/profile/user");
  return QFileInfo::exists(user) ? user : QString();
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
    GSettingsSchemaKey found{*path_text + key, std::string(members->front().Type()),
                             ToQVariant(members->front())};
    if (!found.default_value.isValid()) return std::nullopt;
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
    const QVariant result = ToQVariant(*value);
    return result.isValid() ? result : key.default_value;
  }
  return key.default_value;
}

}  // namespace desktop
