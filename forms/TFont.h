// The font setting of a form, under the class library's names (Font.Name, Font.Height…). The
// controls use their form's font.
#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <utility>

#include "forms/FontSettings.h"
#include "forms/TColor.h"

namespace forms {

// The Qt font for a stored font. A family that is not installed is replaced by one that keeps
// the stored layout's proportions; the height is taken as the character height in pixels.
QFont ToQFont(const FontSettings& settings);

class TFont : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString Name READ Name WRITE SetName)
  Q_PROPERTY(int Height READ Height WRITE SetHeight)
  Q_PROPERTY(FontStyles Style READ Style WRITE SetStyle)
  Q_PROPERTY(int Charset READ Charset WRITE SetCharset)
  Q_PROPERTY(forms::TColor Color READ Color WRITE SetColor)

 public:
  enum FontStyle : unsigned {
    fsBold = forms::fsBold,
    fsItalic = forms::fsItalic,
    fsUnderline = forms::fsUnderline,
    fsStrikeOut = forms::fsStrikeOut
  };
  Q_DECLARE_FLAGS(FontStyles, FontStyle)
  Q_FLAG(FontStyles)

  explicit TFont(QObject* parent = nullptr);

  const FontSettings& Settings() const { return settings_; }
  void Assign(const FontSettings& settings);

  QString Name() const;
  void SetName(const QString& name);
  int Height() const { return settings_.height; }
  void SetHeight(int height);
  FontStyles Style() const { return FontStyles::fromInt(settings_.style); }
  void SetStyle(FontStyles style);
  // Kept as stored: Qt picks the fonts for each script itself.
  int Charset() const { return settings_.charset; }
  void SetCharset(int charset);
  TColor Color() const { return settings_.color; }
  void SetColor(TColor color);

 signals:
  void Changed();

 private:
  // Assigns the settings with one field changed.
  template <class T, class V>
  void SetField(T FontSettings::*field, V&& value) {
    FontSettings s = settings_;
    s.*field = std::forward<V>(value);
    Assign(s);
  }

  FontSettings settings_;
};

}  // namespace forms
