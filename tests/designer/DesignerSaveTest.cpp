// Unit1.ui opened and saved by Qt Designer itself (its form editor, run in this process with
// the plugin), then read by the program's layout reader: the window is the program's own, and
// Designer writes every setting once, in the form the reader takes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QtDesigner/QDesignerComponents>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerFormWindowCursorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QDesignerFormWindowManagerInterface>
#include <QtDesigner/QDesignerIntegration>
#include <functional>
#include <memory>
#include <string>

#include "forms/TControl.h"
#include "forms/TForm.h"
#include "layout/LayoutReader.h"
#include "tests/support/WidgetText.h"
#include "ui/Unit1.h"

namespace {

// The program's window class without its fields, reading a layout file of the test's choice.
class SavedForm : public forms::TForm {
  Q_OBJECT

 public:
  explicit SavedForm(const QString& path) { layout::LoadLayout(*this, path, {}); }

 public slots:
  void Button1Click(QObject* /*Sender*/) {}
  void Button2Click(QObject* /*Sender*/) {}
};

using bmi::test::Text;

// Designer's form editor with the plugin, once for the whole program, as Designer sets it up.
QDesignerFormEditorInterface* FormEditor() {
  static QDesignerFormEditorInterface* core = [] {
    QCoreApplication::addLibraryPath(QStringLiteral(BMI_DESIGNER_PLUGIN_DIR "/.."));
    QDesignerFormEditorInterface* c = QDesignerComponents::createFormEditor(qApp);
    QDesignerComponents::initializeResources();
    QDesignerComponents::initializePlugins(c);
    c->setWidgetBox(QDesignerComponents::createWidgetBox(c, nullptr));
    c->setPropertyEditor(QDesignerComponents::createPropertyEditor(c, nullptr));
    c->setObjectInspector(QDesignerComponents::createObjectInspector(c, nullptr));
    c->setActionEditor(QDesignerComponents::createActionEditor(c, nullptr));
    new QDesignerIntegration(c, c);
    return c;
  }();
  return core;
}

// What Designer writes when Unit1.ui is opened, edited by edit and saved.
QString SavedByDesigner(const std::function<void(QDesignerFormWindowInterface&)>& edit = [](auto&) {
}) {
  QDesignerFormWindowInterface* window = FormEditor()->formWindowManager()->createFormWindow();
  const std::unique_ptr<QDesignerFormWindowInterface> owned(window);
  QFile file(QStringLiteral(BMI_UNIT1_UI));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QString error;
  if (!window->setContents(&file, &error)) {
    ADD_FAILURE() << error.toStdString();
    return {};
  }
  // Made by the plugin, not stand-ins of Qt's own classes.
  const QWidget* form = window->mainContainer();
  EXPECT_TRUE(form && form->inherits("forms::TForm"));
  const QWidget* label = form ? form->findChild<QWidget*>(QStringLiteral("Label1")) : nullptr;
  EXPECT_TRUE(label && label->inherits("forms::TLabel"));
  edit(*window);
  return window->contents();
}

std::unique_ptr<SavedForm> ReadByTheProgram(const QString& layout) {
  QTemporaryFile file;
  if (!file.open()) return nullptr;
  file.write(layout.toUtf8());
  file.close();
  return std::make_unique<SavedForm>(file.fileName());
}

TEST(DesignerSaves, every_setting_once_in_the_form_the_reader_reads_back_as_the_programs_window) {
  const QString saved = SavedByDesigner();
  ASSERT_FALSE(saved.isEmpty());
  for (const char* twice : {"\"text\"", "\"title\"", "\"windowTitle\"", "\"font\"", "\"palette\"",
                            "\"buddy\"", "\"styleSheet\""})
    EXPECT_FALSE(saved.contains(QLatin1String(twice))) << twice;
  EXPECT_EQ(saved.count(QStringLiteral("<string>name:</string>")), 1);
  EXPECT_EQ(saved.count(QStringLiteral("<cstring>clYellow</cstring>")), 1);

  const std::unique_ptr<SavedForm> read = ReadByTheProgram(saved);
  ASSERT_TRUE(read);
  const TForm1 program;
  EXPECT_EQ(read->Caption(), program.Caption());
  EXPECT_EQ(read->font(), program.font());
  EXPECT_EQ(read->Controls().size(), program.Controls().size());
  for (const forms::TControl* c : program.Controls()) {
    const QWidget* p = c->Widget();
    const QWidget* r = read->findChild<QWidget*>(p->objectName(), Qt::FindDirectChildrenOnly);
    const std::string name = p->objectName().toStdString();
    ASSERT_TRUE(r) << name;
    EXPECT_STREQ(r->metaObject()->className(), p->metaObject()->className()) << name;
    EXPECT_EQ(r->geometry(), p->geometry()) << name;
    EXPECT_EQ(Text(r), Text(p)) << name;
    EXPECT_EQ(r->palette(), p->palette()) << name;
    EXPECT_EQ(r->property("TabOrder"), p->property("TabOrder")) << name;
    EXPECT_EQ(r->property("Items"), p->property("Items")) << name;
  }
}

// As the property editor sets them: through Designer's cursor, which records an undoable
// change and marks the setting for saving.
TEST(DesignerSaves, settings_edited_in_designer_reach_the_program) {
  const QString saved = SavedByDesigner([](QDesignerFormWindowInterface& window) {
    QWidget* form = window.mainContainer();
    QWidget* label = form->findChild<QWidget*>(QStringLiteral("Label1"));
    QDesignerFormWindowCursorInterface* cursor = window.cursor();
    cursor->setWidgetProperty(label, QStringLiteral("Color"), QByteArray("clAqua"));
    cursor->setWidgetProperty(label, QStringLiteral("Caption"), QStringLiteral("Name:"));
    cursor->setWidgetProperty(form, QStringLiteral("Font.Height"), -14);
  });
  ASSERT_FALSE(saved.isEmpty());
  EXPECT_FALSE(saved.contains(QStringLiteral("clYellow")));
  EXPECT_FALSE(saved.contains(QStringLiteral("<string>name:</string>")));

  const std::unique_ptr<SavedForm> read = ReadByTheProgram(saved);
  ASSERT_TRUE(read);
  const auto* label = read->findChild<QLabel*>(QStringLiteral("Label1"));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), "Name:");
  EXPECT_EQ(label->palette().color(QPalette::Window), QColor(0x00, 0xFF, 0xFF));
  EXPECT_EQ(read->Font()->Height(), -14);
  EXPECT_EQ(label->font().pixelSize(), 14);
}

}  // namespace

#include "DesignerSaveTest.moc"
