#include "forms/LayoutReader.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QRect>
#include <QStringList>
#include <QXmlStreamReader>
#include <functional>
#include <utility>

#include "forms/EReadError.h"
#include "forms/TButton.h"
#include "forms/TColor.h"
#include "forms/TControl.h"
#include "forms/TEdit.h"
#include "forms/TLabel.h"
#include "forms/TRadioGroup.h"

namespace forms {
namespace {

struct ControlClass {
  const char* name;
  std::function<TControl*(QWidget* parent)> create;
};

template <class T>
ControlClass Class(const char* name) {
  return {name, [](QWidget* parent) -> TControl* { return new T(parent); }};
}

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
bool IsSetting(const QMetaProperty& property) {
  const QMetaObject* owner = property.enclosingMetaObject();
  return owner && QByteArray(owner->className()).startsWith("forms::");
}

bool ToInt(const QString& text, int& out) {
  bool ok = false;
  out = text.trimmed().toInt(&ok);
  return ok;
}

}  // namespace

LayoutReader::LayoutReader(TForm& form, QString name) : form_(form), name_(std::move(name)) {}

void LayoutReader::Read(QIODevice& device, std::initializer_list<FieldBinding> fields) {
  QXmlStreamReader xml(&device);
  if (!xml.readNextStartElement() || xml.name() != QLatin1String("ui"))
    Fail(xml, QStringLiteral("not a Qt Designer form file"));
  bool have_form = false;
  while (xml.readNextStartElement()) {
    if (xml.name() == QLatin1String("widget") && !have_form) {
      have_form = true;
      ReadForm(xml);
    } else {
      xml.skipCurrentElement();  // class, customwidgets, resources, connections…
    }
  }
  if (xml.hasError()) Fail(xml, xml.errorString());
  if (!have_form) Fail(QStringLiteral("the layout holds no form"));

  for (TControl* c : form_.Controls()) c->Loaded();
  form_.FixTabOrder();
  BindFields(fields);
  BindHandlers();
  form_.Loaded();
}

void LayoutReader::ReadForm(QXmlStreamReader& xml) {
  const QString cls = xml.attributes().value(QLatin1String("class")).toString();
  if (cls != QLatin1String("TForm"))
    Fail(xml, QStringLiteral("the form is a %1, not a TForm").arg(cls));
  form_.setObjectName(xml.attributes().value(QLatin1String("name")).toString());
  while (xml.readNextStartElement()) {
    if (xml.name() == QLatin1String("property")) {
      const QString name = xml.attributes().value(QLatin1String("name")).toString();
      const Value value = ReadValue(xml);
      if (name != QLatin1String("geometry")) Apply(form_, nullptr, name, value, xml);
    } else if (xml.name() == QLatin1String("widget")) {
      ReadControl(xml);
    } else {
      xml.skipCurrentElement();
    }
  }
}

void LayoutReader::ReadControl(QXmlStreamReader& xml) {
  const QString cls = xml.attributes().value(QLatin1String("class")).toString();
  const QString name = xml.attributes().value(QLatin1String("name")).toString();
  const ControlClass* c = FindClass(cls);
  if (!c) Fail(xml, QStringLiteral("%1: there is no control class %2").arg(name, cls));
  TControl* control = c->create(&form_);
  QWidget* widget = control->Widget();
  widget->setObjectName(name);
  control->BeginLoad();
  form_.AddControl(control);
  while (xml.readNextStartElement()) {
    if (xml.name() == QLatin1String("property")) {
      const QString setting = xml.attributes().value(QLatin1String("name")).toString();
      const Value value = ReadValue(xml);
      Apply(*widget, control, setting, value, xml);
    } else if (xml.name() == QLatin1String("widget") || xml.name() == QLatin1String("layout")) {
      Fail(xml, QStringLiteral("%1: a %2 holds no controls of its own").arg(name, cls));
    } else {
      xml.skipCurrentElement();
    }
  }
}

LayoutReader::Value LayoutReader::ReadValue(QXmlStreamReader& xml) {
  Value v;
  while (xml.readNextStartElement()) {
    if (!v.type.isEmpty()) {
      xml.skipCurrentElement();
      continue;
    }
    v.type = xml.name().toString();
    if (v.type == QLatin1String("stringlist")) {
      QStringList list;
      while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("string"))
          list.push_back(xml.readElementText());
        else
          xml.skipCurrentElement();
      }
      v.value = list;
    } else if (v.type == QLatin1String("rect")) {
      int parts[4] = {0, 0, 0, 0};
      const char* names[4] = {"x", "y", "width", "height"};
      while (xml.readNextStartElement()) {
        const QString part = xml.name().toString();
        const QString text = xml.readElementText();
        for (int i = 0; i < 4; ++i)
          if (part == QLatin1String(names[i]) && !ToInt(text, parts[i]))
            Fail(xml, QStringLiteral("%1 is not a whole number").arg(text));
      }
      v.value = QRect(parts[0], parts[1], parts[2], parts[3]);
    } else {
      v.value = xml.readElementText();
    }
  }
  return v;
}

void LayoutReader::Apply(QObject& target, TControl* control, const QString& name,
                         const Value& value, QXmlStreamReader& xml) {
  const QString owner = target.objectName();
  if (control && name == QLatin1String("geometry")) {
    if (value.type != QLatin1String("rect"))
      Fail(xml, QStringLiteral("%1.geometry is not a rectangle").arg(owner));
    const QRect r = value.value.toRect();
    control->SetBounds({r.x(), r.y(), r.width(), r.height()});
    return;
  }

  // "Font.Height" is the setting Height of the object that the setting Font holds.
  QObject* object = &target;
  QString setting = name;
  const qsizetype dot = name.indexOf(QLatin1Char('.'));
  if (dot > 0) {
    const QByteArray outer = name.left(dot).toUtf8();
    const int index = object->metaObject()->indexOfProperty(outer.constData());
    QObject* inner = index >= 0 && IsSetting(object->metaObject()->property(index))
                         ? object->metaObject()->property(index).read(object).value<QObject*>()
                         : nullptr;
    if (!inner) Fail(xml, QStringLiteral("%1 has no setting %2").arg(owner, name.left(dot)));
    object = inner;
    setting = name.mid(dot + 1);
  }

  const QByteArray key = setting.toUtf8();
  const int index = object->metaObject()->indexOfProperty(key.constData());
  if (index < 0 || !IsSetting(object->metaObject()->property(index)))
    Fail(xml, QStringLiteral("%1 has no setting %2").arg(owner, name));
  const QMetaProperty property = object->metaObject()->property(index);

  const QString text = value.value.toString();
  const auto wrong = [&] {
    Fail(xml, QStringLiteral("%1.%2 cannot be %3 %4").arg(owner, name, value.type, text));
  };
  QVariant converted;
  const int type = property.metaType().id();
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
    if (value.type != QLatin1String("number") || !ToInt(text, v)) wrong();
    converted = v;
  } else if (type == QMetaType::Bool) {
    if (value.type != QLatin1String("bool") ||
        (text != QLatin1String("true") && text != QLatin1String("false")))
      wrong();
    converted = text == QLatin1String("true");
  } else if (type == QMetaType::QString) {
    if (value.type != QLatin1String("string")) wrong();
    converted = text;
  } else if (type == QMetaType::QByteArray) {
    if (value.type != QLatin1String("cstring") && value.type != QLatin1String("string")) wrong();
    converted = text.toUtf8();
  } else if (type == QMetaType::QStringList) {
    if (value.type != QLatin1String("stringlist")) wrong();
    converted = value.value;
  } else if (type == QMetaType::fromType<TColor>().id()) {
    const std::optional<TColor> color = ColorFromIdent(text.trimmed().toStdString());
    if (!color || value.type == QLatin1String("number")) wrong();
    converted = QVariant::fromValue(*color);
  } else {
    Fail(xml, QStringLiteral("%1.%2 cannot be stored in a layout").arg(owner, name));
  }
  if (!property.write(object, converted)) wrong();
}

void LayoutReader::BindFields(std::initializer_list<FieldBinding> fields) {
  for (const FieldBinding& field : fields) {
    const QString name = QString::fromUtf8(field.name);
    TControl* found = nullptr;
    for (TControl* c : form_.Controls())
      if (c->Widget()->objectName() == name) found = c;
    if (!found) Fail(QStringLiteral("the field %1 has no control in the layout").arg(name));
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
    const QByteArray signature = button->OnClickName() + "(QObject*)";
    const int index = mo->indexOfMethod(signature.constData());
    if (index < 0 || mo->method(index).methodType() == QMetaMethod::Signal)
      Fail(QStringLiteral("%1.OnClick: %2 has no handler %3")
               .arg(button->objectName(), QString::fromUtf8(mo->className()),
                    QString::fromUtf8(signature)));
    // Called through the form's own qt_metacall, so that an error the handler raises passes
    // only through our frames on its way to the button's guard, never through Qt's.
    TForm* form = &form_;
    button->SetOnClick([form, index](QObject* sender) {
      void* args[] = {nullptr, &sender};
      form->qt_metacall(QMetaObject::InvokeMetaMethod, index, args);
    });
  }
}

void LayoutReader::Fail(const QXmlStreamReader& xml, const QString& what) const {
  throw EReadError(
      QStringLiteral("%1, line %2: %3").arg(name_).arg(xml.lineNumber()).arg(what).toStdString());
}

void LayoutReader::Fail(const QString& what) const {
  throw EReadError(QStringLiteral("%1: %2").arg(name_, what).toStdString());
}

}  // namespace forms
