// Reads a form's stored layout: a Qt Designer form file whose top-level widget is a TForm and
// whose widgets are the class library's controls, with every setting a dynamic property under
// the class library's name ("Caption", "TabOrder", "Font.Height"…). A control's Left, Top,
// Width and Height are Designer's own geometry rectangle, so that Designer places it; the
// form's geometry there is only Designer's canvas and is not read.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <initializer_list>

#include "forms/TForm.h"

namespace layout {

// Binds a field of a form to the control of the given name when the layout is loaded.
struct FieldBinding {
  const char* name;
  // Stores the control in the field; false if the control is of another class.
  std::function<bool(QObject* control)> bind;
};

template <class T>
FieldBinding Field(T*& field, const char* name) {
  return {name, [&field](QObject* control) {
            field = qobject_cast<T*>(control);
            return field != nullptr;
          }};
}

#define FORMS_FIELD(field) ::layout::Field(field, #field)

// Builds form from the layout at path (usually a resource): a form file or its compact form
// (LayoutTree.h). Creates the controls in the layout's order with the form as their parent,
// applies their settings, binds fields and OnClick handlers by name, then ends the form's
// loading (TForm::Loaded), which fixes the tab order and fits it to the screen. Raises
// EReadError for anything the form cannot take; path names the layout in its messages.
void LoadLayout(forms::TForm& form, const QString& path,
                std::initializer_list<FieldBinding> fields);

}  // namespace layout
