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

// The engine to turn on when a box with ime_name gains the focus, or "" for none: where
// ime_name differs from the start-up input method's name and some input method is installed,
// the one named ime_name, else the layout active at start. startup_engine is the engine on at
// start ("" when unknown), which names an input method only when it is one of installed.
// Example: ime_name "中文 (繁體) - 新注音", startup "xkb:us::eng", installed only
// {"chewing", "中文 (繁體) - 新酷音"}: no name matches, so "xkb:us::eng".
QString EngineOnFocusGain(const QString& ime_name, const QString& startup_engine,
                          const std::vector<InputMethodEntry>& installed);

// The engine to turn on when a box with ime_name loses the focus, or "" for none: the layout
// active at start, where ime_name differs from the start-up input method's name.
QString EngineOnFocusLoss(const QString& ime_name, const QString& startup_engine,
                          const std::vector<InputMethodEntry>& installed);

}  // namespace desktop
