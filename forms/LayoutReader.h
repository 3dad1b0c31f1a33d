// Reads a form's stored layout: a Qt Designer form file whose top-level widget is a TForm and
// whose widgets are the class library's controls, with every setting a dynamic property under
// the class library's name ("Caption", "TabOrder", "Font.Height"…). A control's Left, Top,
// Width and Height are Designer's own geometry rectangle, so that Designer places it; the
// form's geometry there is only Designer's canvas and is not read.
#pragma once

#include <QIODevice>
#include <QString>
#include <initializer_list>

#include "forms/LayoutTree.h"
#include "forms/TForm.h"

namespace forms {

class TControl;

class LayoutReader {
 public:
  // name identifies the layout in error messages.
  LayoutReader(TForm& form, QString name);

  // Reads a form file or its compact form (LayoutTree.h), creates the controls in the layout's
  // order with the form as their parent, applies their settings, fixes the tab order from
  // TabOrder, binds fields and OnClick handlers by name and fits the form to the screen.
  // Raises EReadError for anything the form cannot take.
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

}  // namespace forms
