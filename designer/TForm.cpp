/*
 * Adapts the class library's form for Designer: colour by identifier, bounds kept apart from the
 * canvas, and dotted dynamic properties applied as settings. Each DynamicPropertyChange passes its
 * name to ApplyDynamicSetting. That method finds the setting by its path, converts the value by
 * the kind of element Designer stores it in, and writes it, warning on failure.
 */
#include "designer/TForm.h"

#include <QDynamicPropertyChangeEvent>
#include <QMetaType>
#include <QRect>
#include <QString>
#include <QVariant>
#include <optional>

#include "designer/ColorIdent.h"
#include "layout/Setting.h"
#include "layout/SettingValue.h"

namespace {

// The kind of element Designer stores a dynamic property of this value's type in.
QString StoredKind(const QVariant& value) {
  // Any other type gives an empty kind.
  switch (value.typeId()) {
    case QMetaType::Int:
      return QStringLiteral("number");
    case QMetaType::Bool:
      return QStringLiteral("bool");
    case QMetaType::QString:
      return QStringLiteral("string");
    case QMetaType::QByteArray:
      return QStringLiteral("cstring");
    case QMetaType::QStringList:
      return QStringLiteral("stringlist");
    default:
      return {};
  }
}

}  // namespace

TForm::TForm(QWidget* parent) : forms::TForm(parent) {
  if (parent) setWindowFlag(Qt::Window, false);
}

QByteArray TForm::ColorIdent() const { return forms_designer::IdentOf(Color()); }

void TForm::SetColorIdent(const QByteArray& ident) {
  forms_designer::SetColorByIdent(*this, ident);
}

void TForm::SetBounds(const forms::Bounds& bounds) {
  // The canvas is saved before the base SetBounds, which may move or resize the widget. It is put
  // back afterwards, so only the stored bounds change.
  const QRect canvas = geometry();
  forms::TForm::SetBounds(bounds);
  setGeometry(canvas);
}

bool TForm::event(QEvent* event) {
  if (event->type() == QEvent::DynamicPropertyChange)
    ApplyDynamicSetting(static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName());
  return forms::TForm::event(event);
}

void TForm::ApplyDynamicSetting(const QByteArray& name) {
  // The names no property can have are those of the settings of an object a setting holds.
  if (!name.contains('.')) return;
  const QVariant value = property(name.constData());
  if (!value.isValid()) return;  // taken away: the setting keeps its value
  // Resolves a dotted name such as Font.Height to an object and its property; on failure, missing
  // names the part not found.
  const layout::Setting setting = layout::FindSetting(*this, QString::fromUtf8(name));
  if (!setting.object) {
    qWarning("%s has no setting %s", qPrintable(objectName()), qPrintable(setting.missing));
    return;
  }
  const QString kind = StoredKind(value);
  const std::optional<QVariant> converted = layout::SettingValue(setting.property, kind, value);
  if (!converted || !setting.property.write(setting.object, *converted))
    qWarning("%s.%s cannot be %s %s", qPrintable(objectName()), name.constData(), qPrintable(kind),
             qPrintable(value.toString()));
}
