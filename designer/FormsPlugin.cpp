/*
 * Builds the collection Designer loads, with one ControlPlugin for each of TForm, TLabel, TEdit,
 * TButton and TRadioGroup. Each plugin carries its header, description, container flag, widget-box
 * XML and factory, and customWidgets hands out that same list.
 */
#include "designer/FormsPlugin.h"

#include "designer/ControlPlugin.h"
#include "designer/TButton.h"
#include "designer/TEdit.h"
#include "designer/TForm.h"
#include "designer/TLabel.h"
#include "designer/TRadioGroup.h"

namespace forms_designer {
namespace {

// The factory that ControlPlugin::createWidget calls: one instantiation for each designer class,
// whose pointer fits ControlClass::create.
template <class T>
QWidget* Create(QWidget* parent) {
  return new T(parent);
}

// A new control from the widget box: its class, its name's stem and its first settings.
QString NewControl(const char* cls, const char* name, const char* settings) {
  // Wraps the settings in the ui element Designer reads for a widget-box entry. For example,
  // "TEdit", "Edit" and a geometry property give a TEdit widget named Edit with that rect inside.
  // The settings are pasted in as they are, so they must be well-formed XML.
  return QStringLiteral("<ui language=\"c++\"><widget class=\"%1\" name=\"%2\">%3</widget></ui>")
      .arg(QLatin1String(cls), QLatin1String(name), QString::fromUtf8(settings));
}

}  // namespace

FormsPlugin::FormsPlugin(QObject* parent) : QObject(parent) {
  const ControlClass classes[] = {
      {QStringLiteral("TForm"), QStringLiteral("forms/TForm.h"),
       QStringLiteral("A window built from a stored layout"), true,
       NewControl("TForm", "Form",
                  "<property name=\"geometry\"><rect><x>0</x><y>0</y><width>696</width>"
                  "<height>480</height></rect></property>"),
       &Create<::TForm>},
      {QStringLiteral("TLabel"), QStringLiteral("forms/TLabel.h"),
       QStringLiteral("A caption on its own colour, sized to its text"), false,
       NewControl("TLabel", "Label",
                  "<property name=\"Caption\"><string>Label</string></property>"),
       &Create<::TLabel>},
      {QStringLiteral("TEdit"), QStringLiteral("forms/TEdit.h"),
       QStringLiteral("A single-line edit box"), false,
       NewControl("TEdit", "Edit",
                  "<property name=\"geometry\"><rect><x>0</x><y>0</y><width>121</width>"
                  "<height>21</height></rect></property>"),
       &Create<::TEdit>},
      {QStringLiteral("TButton"), QStringLiteral("forms/TButton.h"),
       QStringLiteral("A push button that runs the form's OnClick handler"), false,
       NewControl("TButton", "Button",
                  "<property name=\"geometry\"><rect><x>0</x><y>0</y><width>75</width>"
                  "<height>25</height></rect></property>"
                  "<property name=\"Caption\"><string>Button</string></property>"),
       &Create<::TButton>},
      {QStringLiteral("TRadioGroup"), QStringLiteral("forms/TRadioGroup.h"),
       QStringLiteral("A captioned frame of radio items"), false,
       NewControl("TRadioGroup", "RadioGroup",
                  "<property name=\"geometry\"><rect><x>0</x><y>0</y><width>185</width>"
                  "<height>105</height></rect></property>"
                  "<property name=\"Caption\"><string>RadioGroup</string></property>"),
       &Create<::TRadioGroup>},
  };
  // Each plugin is a child of the collection and is deleted with it.
  for (const ControlClass& c : classes) widgets_.push_back(new ControlPlugin(c, this));
}

}  // namespace forms_designer
