#include "desktop/InputMethodNames.h"

#include "runtime/UserLocale.h"

namespace desktop {

// Only the language part counts: "zh_TW.UTF-8" and "ko" both qualify.
bool IsEastAsianLocale(const QString& locale) {
  const std::string language = rt::ParseLocaleName(locale.toStdString()).language;
  return language == "zh" || language == "ja" || language == "ko";
}

QString LanguageDisplayName(const QString& language_code,
                            const std::function<QString(const QString&)>& framework_name) {
  const rt::LocaleParts parts = rt::ParseLocaleName(language_code.toStdString());
  // Chinese with another territory or none falls through: "zh" alone gives framework_name("zh").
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

std::vector<QString> StandInEngines(const QString& ime_name, Framework framework) {
  // Split at the first " - ": "中文 (繁體) - 新注音" gives "中文 (繁體)" and "新注音". A name without the
  // separator has an empty method, so it never counts as Zhuyin.
  const QString language = ime_name.section(QStringLiteral(" - "), 0, 0).trimmed();
  const QString method = ime_name.section(QStringLiteral(" - "), 1).trimmed();
  const bool zhuyin = SameInputMethodName(language, QStringLiteral("中文 (繁體)")) &&
                      (method.contains(QStringLiteral("注音")) ||
                       method.contains(QLatin1String("zhuyin"), Qt::CaseInsensitive));
  if (!zhuyin) return {};
  if (framework == Framework::kIBus)
    return {QStringLiteral("libzhuyin"), QStringLiteral("chewing")};
  return {QStringLiteral("zhuyin"), QStringLiteral("chewing")};
}

QString EngineNamed(const QString& ime_name, const std::vector<InputMethodEntry>& installed,
                    const std::vector<QString>& stand_ins) {
  for (const InputMethodEntry& entry : installed)
    if (SameInputMethodName(entry.display_name, ime_name)) return entry.engine;
  for (const QString& engine : stand_ins)
    for (const InputMethodEntry& entry : installed)
      if (entry.engine == engine) return engine;
  return {};
}

namespace {

// Whether ime_name names the input method on at start: nothing switches for such a box.
bool NamesStartup(const QString& ime_name, const QString& startup_engine,
                  const std::vector<InputMethodEntry>& installed,
                  const std::vector<QString>& stand_ins) {
  // An unknown start-up engine never counts as named, so focus changes still switch.
  if (startup_engine.isEmpty()) return false;
  return SameInputMethodName(ime_name, DisplayNameOf(installed, startup_engine)) ||
         EngineNamed(ime_name, installed, stand_ins) == startup_engine;
}

}  // namespace

QString EngineOnFocusGain(const QString& ime_name, const QString& startup_engine,
                          const std::vector<InputMethodEntry>& installed,
                          const std::vector<QString>& stand_ins) {
  // A name that resolves to nothing falls back to the start-up engine: an uninstalled "日本語 - Mozc"
  // with start-up "xkb:us::eng" gives "xkb:us::eng".
  if (installed.empty() || NamesStartup(ime_name, startup_engine, installed, stand_ins)) return {};
  const QString named = EngineNamed(ime_name, installed, stand_ins);
  return named.isEmpty() ? startup_engine : named;
}

QString EngineOnFocusLoss(const QString& ime_name, const QString& startup_engine,
                          const std::vector<InputMethodEntry>& installed,
                          const std::vector<QString>& stand_ins) {
  // With an unknown start-up engine this returns "", so a loss then switches nothing.
  if (NamesStartup(ime_name, startup_engine, installed, stand_ins)) return {};
  return startup_engine;
}

}  // namespace desktop
