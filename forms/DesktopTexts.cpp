#include "forms/DesktopTexts.h"

#include <libintl.h>

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

namespace forms {

namespace {

// ISO 639 codes (two- and three-letter) to the English names iso-codes translates; read once,
// when the first name is asked for.
const QHash<QString, QString>& IsoLanguageNames() {
  static const QHash<QString, QString> names = [] {
    QHash<QString, QString> result;
    QFile file(QStringLiteral("/usr/share/xml/iso-codes/iso_639-3.xml"));
    if (!file.open(QIODevice::ReadOnly)) return result;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
      if (xml.readNext() != QXmlStreamReader::StartElement ||
          xml.name() != QLatin1String("iso_639_3_entry"))
        continue;
      const QXmlStreamAttributes attributes = xml.attributes();
      const QString name = attributes.value(QLatin1String("name")).toString();
      for (const char* code : {"id", "part1_code", "part2_code"}) {
        const QString value = attributes.value(QLatin1String(code)).toString();
        if (!value.isEmpty()) result.insert(value, name);
      }
    }
    return result;
  }();
  return names;
}

}  // namespace

QString DomainText(const QString& domain, const QString& text) {
  if (domain.isEmpty() || text.isEmpty()) return text;
  const QByteArray d = domain.toUtf8();
  const QByteArray t = text.toUtf8();
  // The frameworks' catalogues are read in UTF-8 whatever the locale's own codeset.
  bind_textdomain_codeset(d.constData(), "UTF-8");
  return QString::fromUtf8(dgettext(d.constData(), t.constData()));
}

QString LanguageName(const QString& locale_code) {
  const QString language = locale_code.section(u'.', 0, 0).section(u'_', 0, 0).toLower();
  const auto found = IsoLanguageNames().constFind(language);
  if (found == IsoLanguageNames().constEnd()) return locale_code;
  return DomainText(QStringLiteral("iso_639-3"), found.value());
}

}  // namespace forms
