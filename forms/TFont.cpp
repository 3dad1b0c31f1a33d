#include "forms/TFont.h"

#include <QFontDatabase>
#include <algorithm>
#include <cstdlib>

namespace forms {
namespace {

// "MS Sans Serif" is seldom installed here. DejaVu Sans Condensed at 95 % spacing measures
// like it at 8 points: "0" is 13 pixels high, and the captions fit the boxes the layouts made
// for it, so "weight (kg) =" ends where its edit box begins instead of under it.
constexpr const char* kSansSerifSubstitute = "DejaVu Sans Condensed";
constexpr qreal kSansSerifSpacing = 95;

}  // namespace

QFont ToQFont(const FontSettings& settings) {
  const QString name = QString::fromStdString(settings.name);
  QFont font(name);
  // Asking the font database costs more than building the rest of a form, so it is asked once.
  static const bool have_ms_sans_serif = QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif"));
  if (!have_ms_sans_serif &&
      name.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0) {
    font.setFamily(QLatin1String(kSansSerifSubstitute));
    font.setLetterSpacing(QFont::PercentageSpacing, kSansSerifSpacing);
  }
  // A positive height would include the leading; the layouts use character heights, and the
  // difference is left to the font's own proportions.
  font.setPixelSize(std::max(1, std::abs(settings.height)));
  font.setBold((settings.style & fsBold) != 0);
  font.setItalic((settings.style & fsItalic) != 0);
  font.setUnderline((settings.style & fsUnderline) != 0);
  font.setStrikeOut((settings.style & fsStrikeOut) != 0);
  return font;
}

TFont::TFont(QObject* parent) : QObject(parent) {}

void TFont::Assign(const FontSettings& settings) {
  if (settings == settings_) return;
  settings_ = settings;
  emit Changed();
}

QString TFont::Name() const { return QString::fromStdString(settings_.name); }

void TFont::SetName(const QString& name) { SetField(&FontSettings::name, name.toStdString()); }
void TFont::SetHeight(int height) { SetField(&FontSettings::height, height); }
void TFont::SetStyle(FontStyles style) { SetField(&FontSettings::style, style.toInt()); }
void TFont::SetCharset(int charset) { SetField(&FontSettings::charset, charset); }
void TFont::SetColor(TColor color) { SetField(&FontSettings::color, color); }

}  // namespace forms
