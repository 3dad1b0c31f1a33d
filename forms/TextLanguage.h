// The language a text is in, as far as a screen reader needs it to choose a voice.
#pragma once

#include <QString>
#include <QStringView>

namespace forms {

// "zh-TW" for a text in Chinese: one that holds Chinese characters (Han or Bopomofo) and no
// Japanese kana or Korean Hangul, which would make it Japanese or Korean. The program's Chinese
// is Traditional, as its texts are. Any other text, the empty one included, gives "" (the
// desktop's own language). TextLanguage(u"肥胖第一級") is "zh-TW", TextLanguage(u"1.75") is "",
// and TextLanguage(u"開始診斷 (RUN DATABASE)") is "zh-TW".
QString TextLanguage(QStringView text);

}  // namespace forms
