#include "desktop/DesktopTexts.h"

#include <libintl.h>

#include <QFile>
#include <QXmlStreamReader>

#include "runtime/UserLocale.h"

namespace desktop {

namespace {

// The English name iso-codes gives the language of an ISO 639 code ("ja", "jpn"), which its
// domain translates; "" when it has none. The file is searched as bytes and only the entry found
// is parsed: parsing the whole megabyte would hold the first focus change up for 80 ms.
QString IsoLanguageName(const QString& code) {
  static const QByteArray xml = [] {
    QFile file(QStringLiteral("/usr/share/xml/iso-codes/iso_639-3.xml"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();
  if (code.size() < 2 || code.size() > 3) return {};
  for (const QChar c : code)
    if (c < u'a' || c > u'z') return {};
  for (const char* attribute : {"part1_code", "id", "part2_code"}) {
    const QByteArray needle = QByteArray(attribute) + "=\"" + code.toLatin1() + '"';
    for (qsizetype at = xml.indexOf(needle); at > 0; at = xml.indexOf(needle, at + 1)) {
      if (!QChar::isSpace(xml.at(at - 1))) continue;  // the tail of another attribute's name
      const qsizetype begin = xml.lastIndexOf("<iso_639_3_entry", at);
      const qsizetype end = xml.indexOf("/>", at);
      if (begin < 0 || end < 0) break;
      QXmlStreamReader entry(xml.mid(begin, end + 2 - begin));
      if (entry.readNextStartElement())
        return entry.attributes().value(QLatin1String("name")).toString();
    }
  }
  return {};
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
  const QString language =
      QString::fromStdString(rt::ParseLocaleName(locale_code.toStdString()).language);
  const QString name = IsoLanguageName(language);
  if (name.isEmpty()) return locale_code;
  return DomainText(QStringLiteral("iso_639-3"), name);
}

}  // namespace desktop
