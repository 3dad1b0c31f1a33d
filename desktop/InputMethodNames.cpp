#include "desktop/InputMethodNames.h"

#include <QStringList>
#include <cstdlib>

namespace desktop {

namespace {

// "zh_TW.UTF-8" or "zh-tw@x" as "zh", "TW".
QStringList LanguageAndTerritory(const QString& locale) {
  QString base = locale.section(u'.', 0, 0).section(u'@', 0, 0);
  base.replace(u'-', u'_');
  return {base.section(u'_', 0, 0).toLower(), base.section(u'_', 1, 1).toUpper()};
}

}  // namespace

bool IsEastAsianLocale(const QString& locale) {
  const QString language = LanguageAndTerritory(locale).at(0);
  return language == u"zh" || language == u"ja" || language == u"ko";
}

QString UserMessagesLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return QString::fromLocal8Bit(value);
  }
  return {};
}

QString LanguageDisplayName(const QString& language_code,
                            const std::function<QString(const QString&)>& framework_name) {
  const QStringList parts = LanguageAndTerritory(language_code);
  if (parts.at(0) == u"zh") {
    const QString& territory = parts.at(1);
    if (territory == u"TW" || territory == u"HK") return QStringLiteral("中文 (繁體)");
    if (territory == u"CN" || territory == u"SG") return QStringLiteral("中文 (簡體)");
  }
  return framework_name(language_code);
}

QString InputMethodDisplayName(const QString& language, const QString& name) {
  return language + QStringLiteral(" - ") + name;
}

bool SameInputMethodName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString DisplayNameOf(const std::vector<InputMethodEntry>& installed, const QString& engine) {
  if (engine.isEmpty()) return {};
  for (const InputMethodEntry& entry : installed)
    if (entry.engine == engine) return entry.display_name;
  return {};
}

QString EngineOnFocusGain(const QString& ime_name, const QString& startup_engine,
                          const std::vector<InputMethodEntry>& installed) {
  if (SameInputMethodName(ime_name, DisplayNameOf(installed, startup_engine))) return {};
  if (installed.empty()) return {};
  for (const InputMethodEntry& entry : installed)
    if (SameInputMethodName(entry.display_name, ime_name)) return entry.engine;
  return startup_engine;
}

QString EngineOnFocusLoss(const QString& ime_name, const QString& startup_engine,
                          const std::vector<InputMethodEntry>& installed) {
  if (SameInputMethodName(ime_name, DisplayNameOf(installed, startup_engine))) return {};
  return startup_engine;
}

}  // namespace desktop
