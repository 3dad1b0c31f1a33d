// Unit1.ui as Qt Designer builds it with the class library's plugin (Designer's own form
// builder, which looks for the plugin where Designer does), next to the program's window built
// from the same layout: the same classes, places, texts, colours, font and radio items, and
// the settings as the controls' own properties, editable as Designer edits them.
//
// The plugin holds its own copy of the class library, so its objects are looked at through
// their class names, properties and Qt's own accessors, never cast to the test's classes.
#include <gtest/gtest.h>

#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPushButton>
#include <QRadioButton>
#include <QtDesigner/QFormBuilder>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "forms/TColor.h"
#include "tests/support/WidgetText.h"
#include "ui/Unit1.h"

// Rectangles and fonts as a reader of the failures wants them.
inline void PrintTo(const QRect& r, std::ostream* os) {
  *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}
inline void PrintTo(const QFont& f, std::ostream* os) { *os << f.toString().toStdString(); }

namespace {

using bmi::test::Text;

// The colour a control is filled with: an edit box's base, any other control's window colour.
QColor Background(const QWidget* w) {
  return w->palette().color(qobject_cast<const QLineEdit*>(w) ? QPalette::Base : QPalette::Window);
}

std::vector<QWidget*> RadioItems(const QWidget* group) {
  std::vector<QWidget*> items;
  for (QRadioButton* b : group->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
    items.push_back(b);
  return items;
}

struct Control {
  const char* name;
  const char* cls;     // as the layout names it, which is also the Designer widget's class
  const char* text;    // its caption or text
  const char* color;   // its Color setting; null for the buttons, which have none
  const char* qcolor;  // what it is filled with: "#RRGGBB", or the system colour's role
};

const Control kControls[] = {
    {"Label1", "TLabel", "name:", "clYellow", "#ffff00"},
    {"Label2", "TLabel", "學號:", "clSkyBlue", "#a6caf0"},
    {"Label3", "TLabel", "height (m) =", "clRed", "#ff0000"},
    {"Label4", "TLabel", "weight (kg) =", "clLime", "#00ff00"},
    {"Label5", "TLabel", "BMI=", "clAqua", "#00ffff"},
    {"Label6", "TLabel", "診斷結果:", "clFuchsia", "#ff00ff"},
    {"Label7", "TLabel", "評語:", "clMoneyGreen", "#c0dcc0"},
    {"Button1", "TButton", "開始診斷 (RUN DATABASE)", nullptr, nullptr},
    {"Button2", "TButton", "exit", nullptr, nullptr},
    {"Edit1", "TEdit", "Edit1", "clWindow", "Base"},
    {"Edit2", "TEdit", "Edit2", "clWindow", "Base"},
    {"Edit3", "TEdit", "Edit3", "clWindow", "Base"},
    {"Edit4", "TEdit", "Edit4", "clWindow", "Base"},
    {"Edit5", "TEdit", "Edit5", "clWindow", "Base"},
    {"Edit6", "TEdit", "Edit6", "clWindow", "Base"},
    {"RadioGroup1", "TRadioGroup", "姓別：", nullptr, "Button"},
};

QColor Expected(const char* qcolor) {
  if (qcolor[0] == '#') return QColor(QLatin1String(qcolor));
  const std::string role = qcolor;
  return QGuiApplication::palette().color(role == "Base" ? QPalette::Base : QPalette::Button);
}

class DesignerForm : public testing::Test {
 protected:
  void SetUp() override {
    builder.setPluginPath({QStringLiteral(BMI_DESIGNER_PLUGIN_DIR)});
    QFile file(QStringLiteral(BMI_UNIT1_UI));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    designer.reset(builder.load(&file));
    ASSERT_TRUE(designer) << builder.errorString().toStdString();
    program = std::make_unique<TForm1>();
  }

  QWidget* InDesigner(const char* name) const {
    return designer->findChild<QWidget*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
  }
  QWidget* InProgram(const char* name) const {
    return program->findChild<QWidget*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
  }

  QFormBuilder builder;
  std::unique_ptr<QWidget> designer;
  std::unique_ptr<TForm1> program;
};

TEST_F(DesignerForm, the_plugin_offers_the_form_and_the_four_controls_with_their_headers) {
  struct Offered {
    const char* name;
    const char* header;
    bool container;
  };
  const Offered expected[] = {{"TForm", "forms/TForm.h", true},
                              {"TLabel", "forms/TLabel.h", false},
                              {"TEdit", "forms/TEdit.h", false},
                              {"TButton", "forms/TButton.h", false},
                              {"TRadioGroup", "forms/TRadioGroup.h", false}};
  const QList<QDesignerCustomWidgetInterface*> offered = builder.customWidgets();
  for (const Offered& e : expected) {
    const auto it = std::find_if(offered.begin(), offered.end(),
                                 [&](auto* w) { return w->name() == QLatin1String(e.name); });
    ASSERT_NE(it, offered.end()) << e.name;
    EXPECT_EQ((*it)->includeFile(), QLatin1String(e.header)) << e.name;
    EXPECT_EQ((*it)->isContainer(), e.container) << e.name;
  }
}

TEST_F(DesignerForm, every_control_is_the_class_librarys_with_its_text_and_colour) {
  for (const Control& c : kControls) {
    const QWidget* w = InDesigner(c.name);
    ASSERT_TRUE(w) << c.name;
    EXPECT_STREQ(w->metaObject()->className(), c.cls) << c.name;
    EXPECT_TRUE(w->inherits(("forms::" + std::string(c.cls)).c_str())) << c.name;
    EXPECT_EQ(Text(w), QString::fromUtf8(c.text)) << c.name;
    if (c.color) {
      EXPECT_EQ(w->property("Color").toByteArray(), QByteArray(c.color)) << c.name;
    }
    if (c.qcolor) {
      EXPECT_EQ(Background(w), Expected(c.qcolor)) << c.name;
    }
  }
}

TEST_F(DesignerForm, every_control_sits_looks_and_reads_as_in_the_program) {
  for (const Control& c : kControls) {
    const QWidget* d = InDesigner(c.name);
    const QWidget* p = InProgram(c.name);
    ASSERT_TRUE(d && p) << c.name;
    EXPECT_EQ(d->geometry(), p->geometry()) << c.name;
    EXPECT_EQ(Text(d), Text(p)) << c.name;
    EXPECT_EQ(Background(d), Background(p)) << c.name;
    EXPECT_EQ(d->palette().color(QPalette::WindowText), p->palette().color(QPalette::WindowText))
        << c.name;
    EXPECT_EQ(d->font(), p->font()) << c.name;
    EXPECT_EQ(d->focusPolicy(), p->focusPolicy()) << c.name;
    for (const char* setting : {"TabOrder", "TabStop", "OnClick", "ImeName", "FocusControl",
                                "AutoSize", "AutoSelect", "Columns", "ItemIndex", "Items"}) {
      EXPECT_EQ(d->property(setting), p->property(setting)) << c.name << "." << setting;
    }
  }
}

TEST_F(DesignerForm, the_form_has_the_programs_caption_colour_place_and_fitted_font) {
  EXPECT_STREQ(designer->metaObject()->className(), "TForm");
  EXPECT_EQ(designer->objectName(), "Form1");
  EXPECT_EQ(designer->property("Caption").toString(), "q5");
  EXPECT_EQ(designer->windowTitle(), program->windowTitle());
  EXPECT_EQ(designer->property("Color").toByteArray(), "clBtnFace");
  EXPECT_EQ(designer->palette().color(QPalette::Window),
            program->palette().color(QPalette::Window));
  for (const char* setting : {"Left", "Top", "Width", "Height", "PixelsPerInch", "TextHeight"}) {
    EXPECT_EQ(designer->property(setting), program->property(setting)) << setting;
  }
  // Designer's canvas is the stored geometry, whatever the window's place.
  EXPECT_EQ(designer->size(), QSize(696, 480));

  const QObject* font = designer->property("Font").value<QObject*>();
  ASSERT_TRUE(font);
  EXPECT_EQ(font->property("Name").toString(), "MS Sans Serif");
  EXPECT_EQ(font->property("Height").toInt(), -11);
  EXPECT_EQ(font->property("Charset").toInt(), 1);
  EXPECT_EQ(designer->font(), program->font());
  EXPECT_EQ(designer->palette().color(QPalette::WindowText),
            program->palette().color(QPalette::WindowText));
}

TEST_F(DesignerForm,
       the_radio_group_shows_its_items_where_the_program_does_with_the_first_checked) {
  const std::vector<QWidget*> d = RadioItems(InDesigner("RadioGroup1"));
  const std::vector<QWidget*> p = RadioItems(InProgram("RadioGroup1"));
  ASSERT_EQ(d.size(), 2u);
  ASSERT_EQ(p.size(), 2u);
  const char* texts[] = {"男", "女"};
  for (std::size_t i = 0; i < d.size(); ++i) {
    EXPECT_EQ(Text(d[i]), QString::fromUtf8(texts[i]));
    EXPECT_EQ(d[i]->geometry(), p[i]->geometry()) << i;
    EXPECT_EQ(static_cast<QRadioButton*>(d[i])->isChecked(), i == 0) << i;
  }
}

// Designer's property editor edits a property by its name in its own type: a string, an
// identifier (byte array), a number, a flag, a list of strings. Qt's own properties that would
// hold a setting a second time are not offered, so the layout never stores one twice.
TEST_F(DesignerForm, the_settings_are_offered_to_the_property_editor_and_qts_duplicates_are_not) {
  struct Offer {
    const char* control;
    const char* property;
    std::optional<QMetaType::Type> type;  // none: not offered
  };
  const Offer offers[] = {
      {"Form1", "Caption", QMetaType::QString},
      {"Form1", "Color", QMetaType::QByteArray},
      {"Form1", "Left", QMetaType::Int},
      {"Form1", "PixelsPerInch", QMetaType::Int},
      {"Form1", "windowTitle", {}},
      {"Form1", "font", {}},
      {"Form1", "palette", {}},
      {"Form1", "styleSheet", {}},
      {"Label1", "Caption", QMetaType::QString},
      {"Label1", "Color", QMetaType::QByteArray},
      {"Label1", "FocusControl", QMetaType::QByteArray},
      {"Label1", "AutoSize", QMetaType::Bool},
      {"Label1", "text", {}},
      {"Label1", "Left", {}},
      {"Label1", "Width", {}},
      {"Label1", "palette", {}},
      {"Label1", "font", {}},
      {"Edit1", "Text", QMetaType::QString},
      {"Edit1", "Color", QMetaType::QByteArray},
      {"Edit1", "ImeName", QMetaType::QString},
      {"Edit1", "TabOrder", QMetaType::Int},
      {"Edit1", "text", {}},
      {"Edit1", "Top", {}},
      {"Button1", "Caption", QMetaType::QString},
      {"Button1", "OnClick", QMetaType::QByteArray},
      {"Button1", "TabStop", QMetaType::Bool},
      {"Button1", "text", {}},
      {"Button1", "Height", {}},
      {"RadioGroup1", "Caption", QMetaType::QString},
      {"RadioGroup1", "Items", QMetaType::QStringList},
      {"RadioGroup1", "ItemIndex", QMetaType::Int},
      {"RadioGroup1", "Columns", QMetaType::Int},
      {"RadioGroup1", "title", {}},
      {"RadioGroup1", "styleSheet", {}},
  };
  for (const Offer& o : offers) {
    const QObject* w = std::string(o.control) == "Form1" ? designer.get() : InDesigner(o.control);
    ASSERT_TRUE(w) << o.control;
    const QMetaObject* meta = w->metaObject();
    const int index = meta->indexOfProperty(o.property);
    ASSERT_GE(index, 0) << o.control << "." << o.property;
    const QMetaProperty property = meta->property(index);
    EXPECT_EQ(property.isDesignable(), o.type.has_value()) << o.control << "." << o.property;
    if (o.type) {
      EXPECT_EQ(property.metaType().id(), int(*o.type)) << o.control << "." << o.property;
      EXPECT_TRUE(property.isWritable()) << o.control << "." << o.property;
    }
  }
}

// As Designer's property editor sets them, through the property system.
TEST_F(DesignerForm, edited_settings_show_at_once_as_the_program_would_show_them) {
  QWidget* label = InDesigner("Label1");
  QWidget* edit = InDesigner("Edit1");

  EXPECT_TRUE(label->setProperty("Color", QByteArray("clAqua")));
  EXPECT_EQ(Background(label), QColor(0x00, 0xFF, 0xFF));
  EXPECT_EQ(label->property("Color").toByteArray(), "clAqua");
  EXPECT_TRUE(edit->setProperty("Color", QByteArray("#123456")));
  EXPECT_EQ(Background(edit), QColor(0x12, 0x34, 0x56));
  EXPECT_EQ(edit->property("Color").toByteArray(), "#123456");
  // A misspelt identifier leaves the colour as it was.
  label->setProperty("Color", QByteArray("clAquq"));
  EXPECT_EQ(label->property("Color").toByteArray(), "clAqua");

  // A label keeps to its text's size, wherever it is dragged and whatever it is made to say.
  const QString caption = QStringLiteral("a longer caption");
  label->setProperty("Caption", caption);
  const QFontMetrics metrics(label->font());
  const QSize text_size(metrics.horizontalAdvance(caption),
                        metrics.size(Qt::TextSingleLine, caption).height());
  EXPECT_EQ(label->geometry(), QRect(QPoint(72, 24), text_size));
  label->setProperty("geometry", QRect(10, 20, 300, 300));
  EXPECT_EQ(label->geometry(), QRect(QPoint(10, 20), text_size));
  EXPECT_EQ(label->property("Left").toInt(), 10);

  // The form's font reaches every control: an edit box's height follows it.
  designer->setProperty("Font.Height", -22);
  EXPECT_EQ(edit->font().pixelSize(), 22);
  EXPECT_GT(edit->height(), 21);
  // Its colour reaches the labels where it reads on their fill: navy on the aqua label does
  // (12.77 : 1); red would keep only 3.19 : 1, and black takes its place.
  designer->setProperty("Font.Color", QByteArray("clNavy"));
  EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0x80));
  designer->setProperty("Font.Color", QByteArray("clRed"));
  EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::black));
  designer->setProperty("Font.Style", QByteArray("fsBold|fsItalic"));
  EXPECT_TRUE(label->font().bold());
  EXPECT_TRUE(label->font().italic());
  // What the program would refuse in a layout changes nothing here either.
  designer->setProperty("Font.Height", QStringLiteral("-30"));
  designer->setProperty("Font.Style", QByteArray("fsWide"));
  EXPECT_EQ(edit->font().pixelSize(), 22);
  EXPECT_TRUE(label->font().bold());

  // The window's place on the screen is a setting; Designer's canvas stays.
  designer->setProperty("Left", 10);
  designer->setProperty("Width", 300);
  EXPECT_EQ(designer->property("Left").toInt(), 10);
  EXPECT_EQ(designer->property("Width").toInt(), 300);
  EXPECT_EQ(designer->size(), QSize(696, 480));
}

}  // namespace
