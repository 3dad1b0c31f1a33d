#include "layout/LayoutReader.h"

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QIODevice>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QRect>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <utility>

#include "forms/EReadError.h"
#include "forms/TButton.h"
#include "forms/TControl.h"
#include "forms/TEdit.h"
#include "forms/TLabel.h"
#include "forms/TRadioGroup.h"
#include "layout/LayoutTree.h"
#include "layout/Setting.h"
#include "layout/SettingValue.h"

namespace layout {
namespace {

struct ControlClass {
  const char* name;
  std::function<forms::TControl*(QWidget* parent)> create;
};

template <class T>
ControlClass Class(const char* name) {
  return {name, [](QWidget* parent) -> forms::TControl* { return new T(parent); }};
}

const ControlClass* FindClass(const QString& name) {
  static const ControlClass classes[] = {
      Class<forms::TLabel>("TLabel"), Class<forms::TEdit>("TEdit"),
      Class<forms::TButton>("TButton"), Class<forms::TRadioGroup>("TRadioGroup")};
  for (const ControlClass& c : classes)
    if (name == QLatin1String(c.name)) return &c;
  return nullptr;
}

// An edit box lays its empty text out in the application's font the moment it is made, before it
// takes its form's: with the form's font as the application's while the controls are made, that
// first layout is in the font the box keeps, and Qt's default font is not loaded only to be
// dropped. The application's font is put back after, for what is not on a form (error boxes).
// Set on the application alone, so no widget hears of either change; each control has the same
// font either way, the form's, whose unset attributes came from the application's.
class ApplicationFontOfForm {
 public:
  explicit ApplicationFontOfForm(const QWidget& form) : saved_(QGuiApplication::font()) {
    QGuiApplication::setFont(form.font());
  }
  ~ApplicationFontOfForm() { QGuiApplication::setFont(saved_); }
  ApplicationFontOfForm(const ApplicationFontOfForm&) = delete;
  ApplicationFontOfForm& operator=(const ApplicationFontOfForm&) = delete;

 private:
  QFont saved_;
};

class LayoutReader {
 public:
  // name identifies the layout in error messages.
  LayoutReader(forms::TForm& form, QString name) : form_(form), name_(std::move(name)) {}

  void Read(QIODevice& device, std::initializer_list<FieldBinding> fields);

 private:
  void ReadControl(const LayoutNode& node);
  void Apply(QObject& target, const LayoutSetting& entry);
  void ApplyGeometry(forms::TControl& control, const LayoutSetting& entry);
  void BindFields(std::initializer_list<FieldBinding> fields);
  void BindHandlers();
  [[noreturn]] void Fail(int line, const QString& what) const;
  [[noreturn]] void Fail(const QString& what) const;

  forms::TForm& form_;
  QString name_;
};

void LayoutReader::Read(QIODevice& device, std::initializer_list<FieldBinding> fields) {
  const LayoutNode layout = ReadLayoutTree(device.readAll(), name_);
  if (layout.cls != QLatin1String("TForm"))
    Fail(layout.line, QStringLiteral("the form is a %1, not a TForm").arg(layout.cls));
  form_.setObjectName(layout.name);
  for (const LayoutSetting& s : layout.settings)
    if (s.name != QLatin1String("geometry")) Apply(form_, s);
  {
    const ApplicationFontOfForm font(form_);
    for (const LayoutNode& c : layout.children) ReadControl(c);
  }

  for (forms::TControl* c : form_.Controls()) c->Loaded();
  BindFields(fields);
  BindHandlers();
  form_.Loaded();
}

void LayoutReader::ReadControl(const LayoutNode& node) {
  const ControlClass* c = FindClass(node.cls);
  if (!c)
    Fail(node.line, QStringLiteral("%1: there is no control class %2").arg(node.name, node.cls));
  if (!node.children.empty())
    Fail(node.children.front().line,
         QStringLiteral("%1: a %2 holds no controls of its own").arg(node.name, node.cls));
  forms::TControl* control = c->create(&form_);
  QWidget* widget = control->Widget();
  widget->setObjectName(node.name);
  control->BeginLoad();
  form_.AddControl(control);
  for (const LayoutSetting& s : node.settings) {
    if (s.name == QLatin1String("geometry"))
      ApplyGeometry(*control, s);
    else
      Apply(*widget, s);
  }
}

void LayoutReader::Apply(QObject& target, const LayoutSetting& entry) {
  const QString owner = target.objectName();
  const Setting setting = FindSetting(target, entry.name);
  if (!setting.object)
    Fail(entry.line, QStringLiteral("%1 has no setting %2").arg(owner, setting.missing));
  if (!IsStorable(setting.property))
    Fail(entry.line, QStringLiteral("%1.%2 cannot be stored in a layout").arg(owner, entry.name));
  const std::optional<QVariant> value = SettingValue(setting.property, entry.type, entry.value);
  if (!value || !setting.property.write(setting.object, *value))
    Fail(entry.line, QStringLiteral("%1.%2 cannot be %3 %4")
                         .arg(owner, entry.name, entry.type, entry.value.toString()));
}

void LayoutReader::ApplyGeometry(forms::TControl& control, const LayoutSetting& entry) {
  if (entry.type != QLatin1String("rect"))
    Fail(entry.line,
         QStringLiteral("%1.geometry is not a rectangle").arg(control.Widget()->objectName()));
  const QRect r = entry.value.toRect();
  control.SetBounds({r.x(), r.y(), r.width(), r.height()});
}

void LayoutReader::BindFields(std::initializer_list<FieldBinding> fields) {
  for (const FieldBinding& field : fields) {
    const QString name = QString::fromUtf8(field.name);
    forms::TControl* found = nullptr;
    for (forms::TControl* c : form_.Controls())
      if (c->Widget()->objectName() == name) found = c;
    if (!found) Fail(QStringLiteral("the field %1 has no control in the layout").arg(name));
    if (!field.bind(found->Widget()))
      Fail(QStringLiteral("the field %1 is of another class than its control, a %2")
               .arg(name, QString::fromUtf8(found->Widget()->metaObject()->className())));
  }
}

void LayoutReader::BindHandlers() {
  const QMetaObject* mo = form_.metaObject();
  for (forms::TControl* c : form_.Controls()) {
    auto* button = qobject_cast<forms::TButton*>(c->Widget());
    if (!button || button->OnClickName().isEmpty()) continue;
    const QByteArray signature = button->OnClickName() + "(QObject*)";
    const int index = mo->indexOfMethod(signature.constData());
    if (index < 0 || mo->method(index).methodType() == QMetaMethod::Signal)
      Fail(QStringLiteral("%1.OnClick: %2 has no handler %3")
               .arg(button->objectName(), QString::fromUtf8(mo->className()),
                    QString::fromUtf8(signature)));
    // Called through the form's own qt_metacall, so that an error the handler raises passes
    // only through our frames on its way to the button's guard, never through Qt's.
    forms::TForm* form = &form_;
    button->SetOnClick([form, index](QObject* sender) {
      void* args[] = {nullptr, &sender};
      form->qt_metacall(QMetaObject::InvokeMetaMethod, index, args);
    });
  }
}

void LayoutReader::Fail(int line, const QString& what) const {
  throw forms::EReadError(
      QStringLiteral("%1, line %2: %3").arg(name_).arg(line).arg(what).toStdString());
}

void LayoutReader::Fail(const QString& what) const {
  throw forms::EReadError(QStringLiteral("%1: %2").arg(name_, what).toStdString());
}

}  // namespace

void LoadLayout(forms::TForm& form, const QString& path,
                std::initializer_list<FieldBinding> fields) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw forms::EReadError("Cannot open the layout " + path.toStdString());
  LayoutReader(form, path).Read(file, fields);
}

}  // namespace layout
