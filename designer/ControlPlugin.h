// One of the class library's control classes as Designer's widget box offers it.
//
// Designer writes each widget's class into the form file under the name its meta-object
// gives, and the layouts name the classes without a namespace ("TLabel"). So the classes
// Designer creates are named so, outside any namespace: each is the class library's own
// control (forms::TLabel…) with its settings declared in the types Designer's property editor
// edits, and with Qt's own properties that would hold a setting a second time (text, title,
// font, palette, style sheet) kept out of the editor.
#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

class QDesignerFormEditorInterface;

namespace forms_designer {

struct ControlClass {
  QString name;          // the class as the layouts name it
  QString include_file;  // the header of the class library's class
  QString description;
  bool container = false;
  QString dom_xml;  // the widget box's new control
  QWidget* (*create)(QWidget* parent) = nullptr;
};

class ControlPlugin : public QObject, public QDesignerCustomWidgetInterface {
  Q_OBJECT
  Q_INTERFACES(QDesignerCustomWidgetInterface)

 public:
  ControlPlugin(ControlClass cls, QObject* parent);

  QString name() const override { return class_.name; }
  QString group() const override;
  QString toolTip() const override { return class_.description; }
  QString whatsThis() const override { return class_.description; }
  QString includeFile() const override { return class_.include_file; }
  QIcon icon() const override { return {}; }
  bool isContainer() const override { return class_.container; }
  QWidget* createWidget(QWidget* parent) override { return class_.create(parent); }
  bool isInitialized() const override { return initialized_; }
  void initialize(QDesignerFormEditorInterface* core) override;
  QString domXml() const override { return class_.dom_xml; }

 private:
  ControlClass class_;
  bool initialized_ = false;
};

}  // namespace forms_designer
