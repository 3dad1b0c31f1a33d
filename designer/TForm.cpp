#include "designer/TForm.h"

#include <QDynamicPropertyChangeEvent>
#include <QMetaEnum>
#include <QRect>
#include <QVariant>
#include <optional>

#include "designer/ColorIdent.h"
#include "forms/TColor.h"
#include "forms/TFont.h"

TForm::TForm(QWidget* parent) : forms::TForm(parent) {
  if (parent) setWindowFlag(Qt::Window, false);
}

QByteArray TForm::ColorIdent() const { return forms_designer::IdentOf(Color()); }

void TForm::SetColorIdent(const QByteArray& ident) {
  forms_designer::SetColorByIdent(*this, ident);
}

void TForm::SetBounds(const forms::Bounds& bounds) {
  const QRect canvas = geometry();
  forms::TForm::SetBounds(bounds);
  setGeometry(canvas);
}

bool TForm::event(QEvent* event) {
  if (event->type() == QEvent::DynamicPropertyChange)
    ApplyFontSetting(static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName());
  return forms::TForm::event(event);
}

void TForm::ApplyFontSetting(const QByteArray& name) {
  if (!name.startsWith("Font.")) return;
  const QByteArray setting = name.mid(5);
  const QVariant value = property(name.constData());
  forms::TFont& font = *Font();
  if (setting == "Name") {
    font.SetName(value.toString());
  } else if (setting == "Height") {
    font.SetHeight(value.toInt());
  } else if (setting == "Charset") {
    font.SetCharset(value.toInt());
  } else if (setting == "Color") {
    const std::optional<forms::TColor> color =
        forms::ColorFromIdent(value.toByteArray().trimmed().toStdString());
    if (color)
      font.SetColor(*color);
    else
      qWarning("%s.Font.Color: %s names no colour", qPrintable(objectName()),
               value.toByteArray().constData());
  } else if (setting == "Style") {
    // As the layouts write a set: "fsBold|fsItalic", or nothing for none.
    const QByteArray keys = value.toByteArray().trimmed();
    const QMetaEnum styles = QMetaEnum::fromType<forms::TFont::FontStyles>();
    bool ok = keys.isEmpty();
    const int bits = ok ? 0 : styles.keysToValue(keys.constData(), &ok);
    if (ok)
      font.SetStyle(forms::TFont::FontStyles::fromInt(bits));
    else
      qWarning("%s.Font.Style: %s is no font style", qPrintable(objectName()), keys.constData());
  } else {
    qWarning("%s: a font has no setting %s", qPrintable(objectName()), setting.constData());
  }
}
