// A setting is a property that one of the class library's own classes declares, under the name
// the layouts give it; Qt's own properties are no settings. "Font.Height" is the setting Height
// of the object that the setting Font holds.
#pragma once

#include <QMetaProperty>
#include <QObject>
#include <QString>

namespace layout {

struct Setting {
  QObject* object = nullptr;  // the object that has the setting; null when there is none
  QMetaProperty property;
  // Without a setting, the name as far as its first part that names none: "Font.Size" for
  // "Font.Size", "Fnt" for "Fnt.Size".
  QString missing;
};

// The setting of that name of owner or of an object one of owner's settings holds.
Setting FindSetting(QObject& owner, const QString& name);

}  // namespace layout
