#include "desktop/InputMethodNames.h"

#include "runtime/UserLocale.h"

namespace desktop {

bool IsEastAsianLocale(const QString& locale) {
  const std::string language = rt::ParseLocaleName(locale.toStdString()).language;
  return language == "zh" || language == "ja" || language == "ko";
}

QString LanguageDisplayName(const QString& language_code,
                            const std::function<QString(const QString&)>& framework_name) {
  const rt::LocaleParts parts = rt::ParseLocaleName(language_code.toStdString());
  if (parts.language == "zh") {
    const std::string& territory = parts.territory;
    if (territory == "TW" || territory == "HK") return QStringLiteral("中文 (繁體)");
    if (territory == "CN" || territory == "SG") return QStringLiteral("中文 (簡體)");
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
