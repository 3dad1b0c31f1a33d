#include "forms/TextLanguage.h"

#include <QChar>

namespace forms {

QString TextLanguage(QStringView text) {
  bool chinese = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t c = text[i].unicode();
    // Most Han characters outside the basic plane (extensions B to G) come as surrogate pairs.
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(text[i], text[i + 1]);
      ++i;
    }
    switch (QChar::script(c)) {
      case QChar::Script_Han:
      case QChar::Script_Bopomofo:
        chinese = true;
        break;
      case QChar::Script_Hiragana:
      case QChar::Script_Katakana:
      case QChar::Script_Hangul:
        return QString();
      default:
        break;
    }
  }
  return chinese ? QStringLiteral("zh-TW") : QString();
}

}  // namespace forms
