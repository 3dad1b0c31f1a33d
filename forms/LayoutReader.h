// Reads a form's stored layout: a Qt Designer form file whose top-level widget is a TForm and
// whose widgets are the class library's controls, with every setting a dynamic property under
// the class library's name ("Caption", "TabOrder", "Font.Height"…). A control's Left, Top,
// Width and Height are Designer's own geometry rectangle, so that Designer places it; the
// form's geometry there is only Designer's canvas and is not read.
#pragma once

#include <QIODevice>
#include <QString>
#include <QVariant>
#include <initializer_list>

#include "forms/TForm.h"

class QXmlStreamReader;

namespace forms {

class TControl;

class LayoutReader {
 public:
  // name identifies the layout in error messages.
  LayoutReader(TForm& form, QString name);

  // Creates the controls in the layout's order with the form as their parent, applies their
  // settings, fixes the tab order from TabOrder, binds fields and OnClick handlers by name and
  // fits the form to the screen. Raises EReadError for anything the form cannot take.
  void Read(QIODevice& device, std::initializer_list<FieldBinding> fields);

 private:
  struct Value {
    QString type;  // the element's name: "string", "number", "rect"…
    QVariant value;
  };

  void ReadForm(QXmlStreamReader& xml);
  void ReadControl(QXmlStreamReader& xml);
  Value ReadValue(QXmlStreamReader& xml);
  void Apply(QObject& target, TControl* control, const QString& name, const Value& value,
             QXmlStreamReader& xml);
  void BindFields(std::initializer_list<FieldBinding> fields);
  void BindHandlers();
  [[noreturn]] void Fail(const QXmlStreamReader& xml, const QString& what) const;
  [[noreturn]] void Fail(const QString& what) const;

  TForm& form_;
  QString name_;
};

}  // namespace forms
