// Colours as Designer edits them: the identifier the layouts store ("clYellow", "#A6CAF0").
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <string>

#include "forms/TColor.h"
#include "layout/SettingValue.h"

namespace forms_designer {

inline QByteArray IdentOf(forms::TColor color) {
  const std::optional<std::string> ident = forms::ColorToIdent(color);
  return ident ? QByteArray::fromStdString(*ident) : QByteArray();
}

// Sets the colour of that identifier; an identifier that names no colour changes nothing.
template <class Control>
void SetColorByIdent(Control& control, const QByteArray& ident) {
  const std::optional<forms::TColor> color = layout::ColorFromText(QString::fromUtf8(ident));
  if (color)
    control.SetColor(*color);
  else
    qWarning("%s.Color: %s names no colour", qPrintable(control.objectName()), ident.constData());
}

}  // namespace forms_designer
