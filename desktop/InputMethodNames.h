// The names under which input methods are listed and chosen, and which engine a focus change
// turns on. No framework is asked here: the frameworks' clients hand in what they read.
#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace desktop {

// One of the user's input methods: the framework's engine id and the display name it is
// chosen by.
struct InputMethodEntry {
  QString engine;
  QString display_name;
};

// Whether a locale name ("zh_TW.UTF-8", "ja_JP", "ko") is Chinese, Japanese or Korean: the
// only locales where focus changes switch the input method. "C", "" and "en_US.UTF-8" are not.
bool IsEastAsianLocale(const QString& locale);

// The language part of a display name for an engine's language code, in the user's
// language: "中文 (繁體)" for zh_TW and zh_HK, "中文 (簡體)" for zh_CN and zh_SG (with or
// without a codeset, "-" or "_"), and otherwise the framework's own name for it,
// framework_name(code).
QString LanguageDisplayName(const QString& language_code,
                            const std::function<QString(const QString&)>& framework_name);

// "⟨language⟩ - ⟨name⟩": ("中文 (繁體)", "新注音") gives "中文 (繁體) - 新注音".
QString InputMethodDisplayName(const QString& language, const QString& name);

// Names compare without regard to case: "中文 (繁體) - NEW ZHUYIN" is "中文 (繁體) - new zhuyin".
bool SameInputMethodName(const QString& a, const QString& b);

// The display name of the installed input method whose engine is engine, or "" when engine
// is none of them (a keyboard layout, or unknown).
QString DisplayNameOf(const std::vector<InputMethodEntry>& installed, const QString& engine);

// The frameworks whose engines a name can stand for.
enum class Framework { kIBus, kFcitx5 };

// The framework's engines that stand for an input method named ime_name where none installed
// carries that name, best first: for a Traditional Chinese Zhuyin name ("中文 (繁體) - 新注音",
// "中文 (繁體) - 注音", "… - Zhuyin") ibus's libzhuyin then chewing, fcitx5's zhuyin then chewing;
// none for any other name.
std::vector<QString> StandInEngines(const QString& ime_name, Framework framework);

// The engine a box with ime_name turns on, or "" for none: the installed input method of that
// name, else the first of stand_ins (StandInEngines) that is installed.
QString EngineNamed(const QString& ime_name, const std::vector<InputMethodEntry>& installed,
                    const std::vector<QString>& stand_ins);

// What a focus change inside the application turns on, by the rule InputMethodSwitcher states;
// "" for no switch. startup_engine is "" when unknown.
QString EngineOnFocusGain(const QString& ime_name, const QString& startup_engine,
                          const std::vector<InputMethodEntry>& installed,
                          const std::vector<QString>& stand_ins);
QString EngineOnFocusLoss(const QString& ime_name, const QString& startup_engine,
                          const std::vector<InputMethodEntry>& installed,
                          const std::vector<QString>& stand_ins);

}  // namespace desktop
