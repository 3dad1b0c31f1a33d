/*
 * Reads a layout tree and turns it into a TForm. The form's own settings are applied first, with
 * geometry skipped, and then one control is made per child node through a fixed table of four
 * classes. Each setting is written to a Qt property that a forms:: class declares, converted
 * according to the property's type; a dotted name reaches one level into an object-valued
 * property. Once every control exists, each control's Loaded runs, then fields and OnClick
 * handlers are bound by object name, and the form's Loaded runs last. Every problem throws
 * EReadError naming the layout and, where known, the line.
 */
#include "forms/LayoutReader.h"

#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QRect>
#include <QStringList>
#include <functional>
#include <utility>

#include "forms/EReadError.h"
#include "forms/LayoutTree.h"
#include "forms/TButton.h"
#include "forms/TColor.h"
#include "forms/TControl.h"
#include "forms/TEdit.h"
#include "forms/TLabel.h"
#include "forms/TRadioGroup.h"

namespace forms {
namespace {

// Pairs a layout class name with a factory that creates that control as a child of the given
// widget.
struct ControlClass {
  const char* name;
  std::function<TControl*(QWidget* parent)> create;
};

template <class T>
ControlClass Class(const char* name) {
  return {name, [](QWidget* parent) -> TControl* { return new T(parent); }};
}

// A linear search matching names exactly, case included. An unknown name gives nullptr, which
// ReadControl turns into an error.
const ControlClass* FindClass(const QString& name) {
  static const ControlClass classes[] = {Class<TLabel>("TLabel"), Class<TEdit>("TEdit"),
                                         Class<TButton>("TButton"),
                                         Class<TRadioGroup>("TRadioGroup")};
  for (const ControlClass& c : classes)
    if (name == QLatin1String(c.name)) return &c;
  return nullptr;
}

// A setting is a property that one of the class library's own classes declares; Qt's own
// properties are not settings.
bool IsSetting(const QMetaProperty& property);

// The index of the setting of that name, or -1. Looking a name up walks every property of the
// class and its bases, Qt's own included, so each class's answers are kept.
int SettingIndex(const QMetaObject* meta, const QString& name) {
  // Keyed by meta-object as well as name, since the same name can be a setting of one class and
  // not of another. Misses are stored too, as -1.
  static QHash<std::pair<const QMetaObject*, QString>, int> known;
  const auto key = std::make_pair(meta, name);
  const auto it = known.constFind(key);
  if (it != known.constEnd()) return *it;
  int index = meta->indexOfProperty(name.toUtf8().constData());
  // A Qt property of that name, such as objectName, is reported as no setting at all.
  if (index >= 0 && !IsSetting(meta->property(index))) index = -1;
  known.insert(key, index);
  return index;
}

bool IsSetting(const QMetaProperty& property) {
  const QMetaObject* owner = property.enclosingMetaObject();
  // enclosingMetaObject is the class that declares the property, not the object's own class. So an
  // inherited forms:: property still counts, while one from a Qt base does not.
  return owner && QByteArray(owner->className()).startsWith("forms::");
}

bool ToInt(const QString& text, int& out) {
  bool ok = false;
  // Surrounding white space is dropped first. Anything else that is not a whole decimal int,
  // overflow included, leaves ok false.
  out = text.trimmed().toInt(&ok);
  return ok;
}

class LayoutReader {
 public:
  // name identifies the layout in error messages.
  LayoutReader(TForm& form, QString name) : form_(form), name_(std::move(name)) {}

  void Read(QIODevice& device, std::initializer_list<FieldBinding> fields);

 private:
  void ReadControl(const LayoutNode& node);
  void Apply(QObject& target, TControl* control, const LayoutSetting& entry);
  void BindFields(std::initializer_list<FieldBinding> fields);
  void BindHandlers();
  [[noreturn]] void Fail(int line, const QString& what) const;
  [[noreturn]] void Fail(const QString& what) const;

  TForm& form_;
  QString name_;
};

void LayoutReader::Read(QIODevice& device, std::initializer_list<FieldBinding> fields) {
  const LayoutNode layout = ReadLayoutTree(device.readAll(), name_);
  if (layout.cls != QLatin1String("TForm"))
    Fail(layout.line, QStringLiteral("the form is a %1, not a TForm").arg(layout.cls));
  form_.setObjectName(layout.name);
  for (const LayoutSetting& s : layout.settings)
    if (s.name != QLatin1String("geometry")) Apply(form_, nullptr, s);
  for (const LayoutNode& c : layout.children) ReadControl(c);

  // Each control's Loaded runs only after every control exists and holds its settings, and before
  // fields and handlers are bound. The form's own Loaded comes after the binding.
  for (TControl* c : form_.Controls()) c->Loaded();
  BindFields(fields);
  BindHandlers();
  form_.Loaded();
}

void LayoutReader::ReadControl(const LayoutNode& node) {
  const ControlClass* c = FindClass(node.cls);
  if (!c)
    Fail(node.line, QStringLiteral("%1: there is no control class %2").arg(node.name, node.cls));
  // Only the form holds controls. A control nested in another is rejected at its first child's
  // line.
  if (!node.children.empty())
    Fail(node.children.front().line,
         QStringLiteral("%1: a %2 holds no controls of its own").arg(node.name, node.cls));
  TControl* control = c->create(&form_);
  QWidget* widget = control->Widget();
  widget->setObjectName(node.name);
  // BeginLoad comes before any setting is applied; the matching Loaded call is made in Read once
  // all controls are made.
  control->BeginLoad();
  form_.AddControl(control);
  for (const LayoutSetting& s : node.settings) Apply(*widget, control, s);
}

void LayoutReader::Apply(QObject& target, TControl* control, const LayoutSetting& entry) {
  const QString owner = target.objectName();
  const QString& name = entry.name;
  const int line = entry.line;
  // A control's Designer rectangle gives its x, y, width and height directly as bounds.
  if (control && name == QLatin1String("geometry")) {
    if (entry.type != QLatin1String("rect"))
      Fail(line, QStringLiteral("%1.geometry is not a rectangle").arg(owner));
    const QRect r = entry.value.toRect();
    control->SetBounds({r.x(), r.y(), r.width(), r.height()});
    return;
  }

  // "Font.Height" is the setting Height of the object that the setting Font holds.
  QObject* object = &target;
  QString setting = name;
  const qsizetype dot = name.indexOf(QLatin1Char('.'));
  // Only the first dot splits the name, so "Font.Height" reads the QObject held by Font and looks
  // up Height on it. A name starting with a dot is not split, and then fails as an unknown
  // setting.
  if (dot > 0) {
    const int index = SettingIndex(object->metaObject(), name.left(dot));
    QObject* inner =
        index >= 0 ? object->metaObject()->property(index).read(object).value<QObject*>() : nullptr;
    // This fails both when the outer name is no setting and when its property holds no QObject.
    if (!inner) Fail(line, QStringLiteral("%1 has no setting %2").arg(owner, name.left(dot)));
    object = inner;
    setting = name.mid(dot + 1);
  }

  const int index = SettingIndex(object->metaObject(), setting);
  if (index < 0) Fail(line, QStringLiteral("%1 has no setting %2").arg(owner, name));
  const QMetaProperty property = object->metaObject()->property(index);

  const QString& type_name = entry.type;
  const QString text = entry.value.toString();
  const auto wrong = [&] {
    Fail(line, QStringLiteral("%1.%2 cannot be %3 %4").arg(owner, name, type_name, text));
  };
  QVariant converted;
  const int type = property.metaType().id();
  // Enum and flag settings ignore the entry's type. Flags take a list of keys, and empty text
  // means 0 without any lookup; a plain enum takes exactly one key. An unknown key leaves ok false
  // and fails.
  if (property.isEnumType() || property.isFlagType()) {
    const QMetaEnum e = property.enumerator();
    const QByteArray keys = text.trimmed().toUtf8();
    bool ok = false;
    const int v = keys.isEmpty() && e.isFlag() ? 0
                  : e.isFlag()                 ? e.keysToValue(keys.constData(), &ok)
                                               : e.keyToValue(keys.constData(), &ok);
    if (!ok && !(keys.isEmpty() && e.isFlag())) wrong();
    converted = QVariant(v);
  } else if (type == QMetaType::Int) {
    int v = 0;
    // Only a "number" entry fills an int setting.
    if (type_name != QLatin1String("number") || !ToInt(text, v)) wrong();
    converted = v;
  } else if (type == QMetaType::Bool) {
    // Only the exact lowercase words true and false are accepted.
    if (type_name != QLatin1String("bool") ||
        (text != QLatin1String("true") && text != QLatin1String("false")))
      wrong();
    converted = text == QLatin1String("true");
  } else if (type == QMetaType::QString) {
    if (type_name != QLatin1String("string")) wrong();
    converted = text;
  } else if (type == QMetaType::QByteArray) {
    // A byte-array setting accepts "cstring" or "string" and stores the text as UTF-8.
    if (type_name != QLatin1String("cstring") && type_name != QLatin1String("string")) wrong();
    converted = text.toUtf8();
  } else if (type == QMetaType::QStringList) {
    if (type_name != QLatin1String("stringlist")) wrong();
    // The stored list is passed on whole, not through its text.
    converted = entry.value;
  } else if (type == QMetaType::fromType<TColor>().id()) {
    const std::optional<TColor> color = ColorFromIdent(text.trimmed().toStdString());
    // The colour must be an identifier; a "number" entry is refused whatever its text.
    if (!color || type_name == QLatin1String("number")) wrong();
    converted = QVariant::fromValue(*color);
  } else {
    // No other property type has a conversion here.
    Fail(line, QStringLiteral("%1.%2 cannot be stored in a layout").arg(owner, name));
  }
  // A write that fails, for example on a read-only property, is reported as a wrong value as well.
  if (!property.write(object, converted)) wrong();
}

void LayoutReader::BindFields(std::initializer_list<FieldBinding> fields) {
  for (const FieldBinding& field : fields) {
    const QString name = QString::fromUtf8(field.name);
    TControl* found = nullptr;
    // Every control is checked, so when two controls share a name the last one in the form's order
    // wins.
    for (TControl* c : form_.Controls())
      if (c->Widget()->objectName() == name) found = c;
    if (!found) Fail(QStringLiteral("the field %1 has no control in the layout").arg(name));
    // bind returns false when the widget is not of the field's class.
    if (!field.bind(found->Widget()))
      Fail(QStringLiteral("the field %1 is of another class than its control, a %2")
               .arg(name, QString::fromUtf8(found->Widget()->metaObject()->className())));
  }
}

void LayoutReader::BindHandlers() {
  const QMetaObject* mo = form_.metaObject();
  for (TControl* c : form_.Controls()) {
    auto* button = qobject_cast<TButton*>(c->Widget());
    if (!button || button->OnClickName().isEmpty()) continue;
    // Example: an OnClick of OkClick needs a method OkClick(QObject*) on the form's class. The
    // button is passed in as the sender.
    const QByteArray signature = button->OnClickName() + "(QObject*)";
    const int index = mo->indexOfMethod(signature.constData());
    // A signal with that signature is refused, since invoking it would emit the signal rather than
    // handle the click.
    if (index < 0 || mo->method(index).methodType() == QMetaMethod::Signal)
      Fail(QStringLiteral("%1.OnClick: %2 has no handler %3")
               .arg(button->objectName(), QString::fromUtf8(mo->className()),
                    QString::fromUtf8(signature)));
    // Called through the form's own qt_metacall, so that an error the handler raises passes
    // only through our frames on its way to the button's guard, never through Qt's.
    TForm* form = &form_;
    button->SetOnClick([form, index](QObject* sender) {
      // In Qt's argument array, entry 0 is the return value (none here) and entry 1 points to the
      // sender.
      void* args[] = {nullptr, &sender};
      // index is the absolute method index from the form's meta-object, which is what qt_metacall
      // with InvokeMetaMethod takes.
      form->qt_metacall(QMetaObject::InvokeMetaMethod, index, args);
    });
  }
}

void LayoutReader::Fail(int line, const QString& what) const {
  throw EReadError(QStringLiteral("%1, line %2: %3").arg(name_).arg(line).arg(what).toStdString());
}

void LayoutReader::Fail(const QString& what) const {
  throw EReadError(QStringLiteral("%1: %2").arg(name_, what).toStdString());
}

}  // namespace

void LoadLayout(TForm& form, const QString& path, std::initializer_list<FieldBinding> fields) {
  QFile file(path);
  // A file that cannot be opened raises the same exception type as a malformed one.
  if (!file.open(QIODevice::ReadOnly))
    throw EReadError("Cannot open the layout " + path.toStdString());
  // The path names the layout in every error message.
  LayoutReader(form, path).Read(file, fields);
}

}  // namespace forms
