/*
 * Tests that loading a Qt Designer form file, or the compact form made from it, builds the class
 * library's controls on a TForm subclass, gives them their settings, binds named fields and
 * handlers, and refuses bad input with EReadError. Property, Geometry and Control build XML
 * elements as strings, and Layout wraps them in a ui document whose top widget is a TForm named
 * Test. TestForm writes those bytes to a temporary file and passes its name to LoadLayout, so
 * every test reads a real file. Handlers are looked up by name among TestForm's slots, so the moc
 * output is included at the end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QRadioButton>
#include <QTemporaryFile>
#include <QTest>
#include <string>
#include <vector>

#include "forms/EReadError.h"
#include "forms/TButton.h"
#include "forms/TEdit.h"
#include "forms/TForm.h"
#include "forms/TLabel.h"
#include "forms/TRadioGroup.h"
#include "layout/LayoutReader.h"
#include "layout/LayoutTree.h"
#include "runtime/Exception.h"
#include "tests/support/ErrorCollector.h"

namespace layout {
// The layout is read into the class library's controls.
using namespace forms;

// The form that layouts load into; its qualified class name, layout::TestForm, appears in the
// missing-handler message checked below.
class TestForm : public TForm {
  Q_OBJECT

 public:
  // These stay null until Load binds them by name through Field; a test that passes no binding for
  // a control leaves its pointer null.
  TButton* Go = nullptr;
  TEdit* Entry = nullptr;
  TLabel* Tag = nullptr;
  TRadioGroup* Choice = nullptr;
  // When set, GoClick throws after recording its sender, so a test can see where an exception
  // leaving a handler ends up.
  bool fail = false;
  // Each GoClick call appends its sender, in call order.
  std::vector<QObject*> senders;

  // The text is encoded as UTF-8 to match the encoding that Layout's XML prolog declares.
  void Load(const QString& xml, std::initializer_list<FieldBinding> fields) {
    LoadBytes(xml.toUtf8(), fields);
  }

  // The temporary file is closed but not removed, so LoadLayout can open it by name while `file`
  // lives. If it cannot be opened, ASSERT_TRUE returns early and nothing is loaded.
  void LoadBytes(const QByteArray& data, std::initializer_list<FieldBinding> fields) {
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write(data);
    file.close();
    LoadLayout(*this, file.fileName(), fields);
  }

 public slots:
  // Its QObject* parameter is the signature the reader looks for when OnClick names a handler. The
  // sender is recorded before the throw, so failing clicks are still counted.
  void GoClick(QObject* Sender) {
    senders.push_back(Sender);
    if (fail) throw rt::EConvertError("'x' is not a valid floating point value");
  }

 signals:
  // A signal with a handler's signature, so the "a signal for a handler" case can show that only
  // slots are accepted as handlers.
  void Clicked(QObject* Sender);
};

namespace {

// For example, Property("TabOrder", "number", "1") gives <property name="TabOrder"
// stdset="0"><number>1</number></property>. The value goes in unescaped, so it must hold no markup
// characters.
QString Property(const QString& name, const QString& type, const QString& value) {
  return QStringLiteral("<property name=\"%1\" stdset=\"0\"><%2>%3</%2></property>")
      .arg(name, type, value);
}

// Geometry(200, 10, 75, 25) is what the Go button is later expected to report as its QRect.
QString Geometry(int x, int y, int w, int h) {
  return QStringLiteral(
             "<property name=\"geometry\"><rect><x>%1</x><y>%2</y><width>%3</width>"
             "<height>%4</height></rect></property>")
      .arg(x)
      .arg(y)
      .arg(w)
      .arg(h);
}

QString Layout(const QString& controls, const QString& form_settings = QString()) {
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ui version=\"4.0\"><class>TestForm</class>"
             "<widget class=\"TForm\" name=\"Test\">%1%2%3</widget><resources/></ui>")
      .arg(Geometry(0, 0, 400, 300), Property("Scaled", "bool", "false") + form_settings, controls);
}

QString Control(const QString& cls, const QString& name, const QString& settings) {
  return QStringLiteral("<widget class=\"%1\" name=\"%2\">%3</widget>").arg(cls, name, settings);
}

// The fixture's four controls, created in an order that differs from their tab order.
QString FourControls() {
  // The file order is Tag, Entry, Choice, Go, while TabOrder ranks Go 0, Entry 1, Choice 2, and
  // Tag has none. Tag's FocusControl names Entry, which comes later in the file. Entry's height of
  // 99 is one the reader is expected to override.
  return Control("TLabel", "Tag",
                 Geometry(10, 12, 50, 13) + Property("Caption", "string", "entry:") +
                     Property("Color", "cstring", "clAqua") +
                     Property("FocusControl", "cstring", "Entry")) +
         Control("TEdit", "Entry",
                 Geometry(70, 10, 100, 99) + Property("Text", "string", "text") +
                     Property("TabOrder", "number", "1") + Property("ImeName", "string", "ime")) +
         Control("TRadioGroup", "Choice",
                 Geometry(10, 40, 185, 33) + Property("Caption", "string", "pick") +
                     "<property name=\"Items\" stdset=\"0\"><stringlist><string>a</string>"
                     "<string>b</string></stringlist></property>" +
                     Property("Columns", "number", "2") + Property("ItemIndex", "number", "1") +
                     Property("TabOrder", "number", "2")) +
         Control("TButton", "Go",
                 Geometry(200, 10, 75, 25) + Property("Caption", "string", "go") +
                     Property("TabOrder", "number", "0") +
                     Property("OnClick", "cstring", "GoClick"));
}

// Controls() follows the file order, not the tab order. A Color of #102030 gives QColor(0x10,
// 0x20, 0x30), and a Font.Height of -13 gives a pixel size of 13.
TEST(LayoutReader, creates_the_controls_in_the_layouts_order_with_their_settings) {
  TestForm form;
  form.Load(Layout(FourControls(),
                   Property("Caption", "string", "title") + Property("Left", "number", "30") +
                       Property("Width", "number", "400") + Property("Height", "number", "300") +
                       Property("Color", "cstring", "#102030") +
                       Property("Font.Height", "number", "-13") +
                       Property("Font.Style", "set", "fsBold|fsItalic")),
            {Field(form.Go, "Go"), Field(form.Entry, "Entry"), Field(form.Tag, "Tag"),
             Field(form.Choice, "Choice")});

  ASSERT_EQ(form.Controls().size(), 4u);
  std::vector<QString> names;
  for (TControl* c : form.Controls()) names.push_back(c->Widget()->objectName());
  EXPECT_EQ(names, (std::vector<QString>{"Tag", "Entry", "Choice", "Go"}));
  EXPECT_EQ(form.objectName(), "Test");
  EXPECT_EQ(form.windowTitle(), "title");
  EXPECT_EQ(form.Left(), 30);
  EXPECT_EQ(form.palette().color(QPalette::Window), QColor(0x10, 0x20, 0x30));
  EXPECT_EQ(form.font().pixelSize(), 13);
  EXPECT_TRUE(form.font().bold());
  EXPECT_TRUE(form.font().italic());

  ASSERT_TRUE(form.Go && form.Entry && form.Tag && form.Choice);
  EXPECT_EQ(form.Tag->text(), "entry:");
  EXPECT_EQ(form.Tag->palette().color(QPalette::Window), QColor(0x00, 0xFF, 0xFF));
  EXPECT_EQ(form.Tag->buddy(), form.Entry);
  EXPECT_EQ(form.Entry->text(), "text");
  EXPECT_EQ(form.Entry->ImeName(), "ime");
  EXPECT_EQ(form.Choice->Items(), (QStringList{"a", "b"}));
  EXPECT_EQ(form.Choice->ItemIndex(), 1);
  EXPECT_EQ(form.Go->text(), "go");
  EXPECT_EQ(form.Go->geometry(), QRect(200, 10, 75, 25));
  // The edit box's height comes from its font, not from the layout.
  EXPECT_EQ(form.Entry->height(), QFontMetrics(form.Entry->font()).height() + 8);

  // Tab order from TabOrder: the button, the edit box, then the checked item only.
  form.show();
  // Waiting for the window to become active makes the Tab key presses below move focus on the
  // offscreen platform.
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  std::vector<QWidget*> order{QApplication::focusWidget()};
  for (int i = 0; i < 3; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    order.push_back(QApplication::focusWidget());
  }
  // Focus starts on Go, the one with TabOrder 0. Entry comes next, then only the checked radio
  // button, Buttons()[1] from ItemIndex 1. The fourth stop wraps back to Go, because Tag takes no
  // focus.
  EXPECT_EQ(order,
            (std::vector<QWidget*>{form.Go, form.Entry, form.Choice->Buttons()[1], form.Go}));

  // The click runs GoClick, the handler that OnClick named, with the button as its sender.
  form.Go->click();
  EXPECT_EQ(form.senders, std::vector<QObject*>{form.Go});
}

TEST(LayoutReader, reads_an_empty_style_as_no_style) {
  TestForm form;
  form.Load(Layout("", Property("Font.Style", "set", "")), {});
  EXPECT_FALSE(form.font().bold());
  // An empty set stands for no style at all: style 0.
  EXPECT_EQ(form.Font()->Settings().style, 0u);
}

// The controls are made while the form's font is the application's; what is not on a form (an
// error box) keeps the application's own font after, also when the layout fails half-way.
TEST(LayoutReader, gives_the_controls_the_forms_font_and_leaves_the_applications_font) {
  // Kept so the checks below can see that the application's font is restored.
  const QFont application = QGuiApplication::font();
  const QString form_font =
      Property("Font.Name", "string", "DejaVu Serif") + Property("Font.Height", "number", "-17");
  {
    TestForm form;
    form.Load(Layout(FourControls(), form_font), {Field(form.Entry, "Entry")});
    ASSERT_TRUE(form.Entry);
    EXPECT_EQ(form.font().pixelSize(), 17);
    for (TControl* c : form.Controls())
      EXPECT_EQ(c->Widget()->font(), form.font()) << c->Widget()->objectName().toStdString();
    // Equal metrics also tie Entry's height rule to the form's 17 pixel font.
    EXPECT_EQ(QFontMetrics(form.Entry->font()).height(), QFontMetrics(form.font()).height());
  }
  EXPECT_EQ(QGuiApplication::font(), application);
  TestForm failed;
  // TMemo comes after the four controls, so the reader fails only after those controls were made
  // under the form's font.
  EXPECT_THROW(failed.Load(Layout(FourControls() + Control("TMemo", "Memo1", ""), form_font), {}),
               EReadError);
  EXPECT_EQ(QGuiApplication::font(), application);
}

// errors.reported gathers one "Class: message" line per reported error. Each click returns
// normally, so both clicks are recorded in senders, and each adds a report.
TEST(LayoutReader, hands_an_error_that_leaves_a_handler_to_the_error_report) {
  const bmi::test::ErrorCollector errors;
  TestForm form;
  form.Load(Layout(FourControls()), {Field(form.Go, "Go")});
  form.fail = true;
  form.Go->click();  // returns normally
  form.Go->click();
  EXPECT_EQ(form.senders.size(), 2u);
  EXPECT_EQ(errors.reported, (std::vector<std::string>(
                                 2, "EConvertError: 'x' is not a valid floating point value")));
}

TEST(LayoutReader, refuses_a_layout_that_the_form_cannot_take) {
  struct Case {
    const char* what;
    QString xml;
    const char* message;
  };
  const QString button = Geometry(0, 0, 75, 25);
  const Case cases[] = {
      {"an unknown class", Layout(Control("TMemo", "Memo1", button)),
       "Memo1: there is no control class TMemo"},
      {"an unknown setting",
       Layout(Control("TButton", "B", button + Property("Colour", "cstring", "clRed"))),
       "B has no setting Colour"},
      {"a property of Qt's own",
       Layout(Control("TButton", "B", button + Property("enabled", "bool", "false"))),
       "B has no setting enabled"},
      {"an unknown nested setting", Layout("", Property("Font.Size", "number", "8")),
       "Test has no setting Font.Size"},
      {"a number as text",
       Layout(Control("TButton", "B", button + Property("TabOrder", "string", "1"))),
       "B.TabOrder cannot be string 1"},
      {"a number that is none",
       Layout(Control("TButton", "B", button + Property("TabOrder", "number", "1x"))),
       "B.TabOrder cannot be number 1x"},
      {"an unknown colour",
       Layout(Control("TLabel", "L", button + Property("Color", "cstring", "clYelow"))),
       "L.Color cannot be cstring clYelow"},
      {"an unknown style", Layout("", Property("Font.Style", "set", "fsBold|fsWide")),
       "Test.Font.Style cannot be set fsBold|fsWide"},
      {"a setting that cannot be written", Layout("", Property("Font", "string", "x")),
       "Test.Font cannot be stored in a layout"},
      {"a missing handler",
       Layout(Control("TButton", "B", button + Property("OnClick", "cstring", "Nope"))),
       "B.OnClick: layout::TestForm has no handler Nope(QObject*)"},
      {"a signal for a handler",
       Layout(Control("TButton", "B", button + Property("OnClick", "cstring", "Clicked"))),
       "has no handler Clicked(QObject*)"},
      {"a label for a missing control",
       Layout(Control("TLabel", "L", button + Property("FocusControl", "cstring", "E"))),
       "L.FocusControl: no control named E"},
      {"a control inside a control",
       Layout(Control("TRadioGroup", "G", button + Control("TButton", "B", button))),
       "G: a TRadioGroup holds no controls of its own"},
      {"another top-level class",
       QStringLiteral("<ui version=\"4.0\"><widget class=\"QWidget\" name=\"W\"/></ui>"),
       "the form is a QWidget, not a TForm"},
      {"no form", QStringLiteral("<ui version=\"4.0\"><class>X</class></ui>"),
       "the layout holds no form"},
      {"not a form file", QStringLiteral("<html/>"), "not a Qt Designer form file"},
      {"broken XML", Layout("<widget class=\"TButton\" name=\"B\">"), "line 1: "},
  };
  // A fresh form for each case, so controls left by a failed load never meet the next case.
  for (const Case& c : cases) {
    TestForm form;
    try {
      form.Load(c.xml, {});
      // Reached only if Load returned without throwing.
      ADD_FAILURE() << c.what << ": no error";
    } catch (const EReadError& e) {
      EXPECT_NE(e.Message().find(c.message), std::string::npos) << c.what << ": " << e.Message();
    }
  }
}

// "Stop" names no control in the layout. "Entry" names a TEdit, but it is bound to a TButton
// pointer.
TEST(LayoutReader, refuses_fields_without_a_control_of_their_class) {
  const QString layout = Layout(FourControls());
  TestForm form;
  TButton* missing = nullptr;
  TButton* wrong = nullptr;
  EXPECT_THROW(form.Load(layout, {Field(missing, "Stop")}), EReadError);
  TestForm other;
  try {
    other.Load(layout, {Field(wrong, "Entry")});
    ADD_FAILURE() << "no error";
  } catch (const EReadError& e) {
    EXPECT_NE(e.Message().find("the field Entry is of another class than its control, a "
                               "forms::TEdit"),
              std::string::npos)
        << e.Message();
  }
  // The field of the wrong class is left null by the failed load.
  EXPECT_EQ(wrong, nullptr);
}

TEST(LayoutReader, reads_the_compact_form_just_as_the_form_file) {
  const QByteArray xml = Layout(FourControls()).toUtf8();
  // CompactLayout turns the parsed form into compact bytes, and IsCompactLayout tells those bytes
  // apart from the XML.
  const QByteArray compact = CompactLayout(ParseDesignerForm(xml, "test"));
  ASSERT_TRUE(IsCompactLayout(compact));
  EXPECT_FALSE(IsCompactLayout(xml));
  TestForm from_xml;
  TestForm from_compact;
  from_xml.LoadBytes(xml, {});
  from_compact.LoadBytes(compact, {});
  ASSERT_EQ(from_xml.Controls().size(), from_compact.Controls().size());
  // Both loads give the same controls in the same order, compared by name, geometry, palette,
  // Caption and Items.
  for (std::size_t i = 0; i < from_xml.Controls().size(); ++i) {
    const QWidget* a = from_xml.Controls()[i]->Widget();
    const QWidget* b = from_compact.Controls()[i]->Widget();
    EXPECT_EQ(a->objectName(), b->objectName());
    EXPECT_EQ(a->geometry(), b->geometry()) << a->objectName().toStdString();
    EXPECT_EQ(a->palette(), b->palette()) << a->objectName().toStdString();
    EXPECT_EQ(a->property("Caption"), b->property("Caption"));
    EXPECT_EQ(a->property("Items"), b->property("Items"));
  }
}

TEST(LayoutReader, keeps_the_form_files_line_numbers_in_the_compact_form) {
  const QString xml = Layout(Control("TButton", "B", "\n\n" + Property("Colour", "cstring", "x")));
  const QByteArray compact = CompactLayout(ParseDesignerForm(xml.toUtf8(), "test"));
  for (const QByteArray& data : {xml.toUtf8(), compact}) {
    TestForm form;
    try {
      form.LoadBytes(data, {});
      ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
      EXPECT_NE(e.Message().find(", line 3: B has no setting Colour"), std::string::npos)
          << e.Message();
    }
  }
}

TEST(LayoutReader, refuses_a_damaged_compact_form) {
  const QByteArray compact =
      CompactLayout(ParseDesignerForm(Layout(FourControls()).toUtf8(), "test"));
  // Three cases: the first half of the compact bytes, one extra trailing byte, and only the first
  // 20 bytes. Each must throw rather than load.
  for (const QByteArray& damaged :
       {compact.left(compact.size() / 2), compact + "x", compact.left(20)}) {
    TestForm form;
    EXPECT_THROW(form.LoadBytes(damaged, {}), EReadError);
  }
}

TEST(LayoutReader, refuses_a_missing_file) {
  // A local form, because TestForm's Load takes XML text rather than a path.
  class Form : public TForm {
   public:
    // A resource path with nothing behind it.
    void Load() { LoadLayout(*this, ":/no/such/layout.ui", {}); }
  } form;
  EXPECT_THROW(form.Load(), EReadError);
}

}  // namespace
}  // namespace layout

#include "LayoutReaderTest.moc"
