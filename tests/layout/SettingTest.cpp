// Settings by name, and what a stored value stands for in each setting's type: the rules the
// layout reader and Designer's plugin share.
#include <gtest/gtest.h>

#include <QMetaObject>
#include <QMetaProperty>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "forms/TButton.h"
#include "forms/TColor.h"
#include "forms/TEdit.h"
#include "forms/TFont.h"
#include "forms/TForm.h"
#include "forms/TRadioGroup.h"
#include "layout/Setting.h"
#include "layout/SettingValue.h"

namespace layout {
// The layout is read into the class library's controls.
using namespace forms;
namespace {

// indexOfProperty gives -1 for an unknown name, and property(-1) is an invalid QMetaProperty, so
// callers here pass only names the class has.
QMetaProperty PropertyOf(const QMetaObject& meta, const char* name) {
  return meta.property(meta.indexOfProperty(name));
}

// A dotted name is followed through objects: "Font.Height" gives Height on form.Font(). When the
// lookup fails, missing holds the part that failed: "Fnt" for "Fnt.Size", "Caption" for
// "Caption.Size", and the whole name for "Font.Size".
TEST(FindSetting, finds_the_settings_of_the_form_and_of_its_font_and_names_what_is_missing) {
  TForm form;
  const struct {
    const char* name;
    QObject* object;  // null: no setting, and missing says which part
    const char* property;
    const char* missing;
  } cases[] = {
      {"Caption", &form, "Caption", ""},
      {"Font.Height", form.Font(), "Height", ""},
      {"enabled", nullptr, "", "enabled"},  // Qt's own
      {"Colour", nullptr, "", "Colour"},
      {"Font.Size", nullptr, "", "Font.Size"},
      {"Fnt.Size", nullptr, "", "Fnt"},
      {"Caption.Size", nullptr, "", "Caption"},  // a text holds no settings
  };
  // object is null exactly when no setting was found, and only then is missing checked.
  for (const auto& c : cases) {
    const Setting s = FindSetting(form, QString::fromLatin1(c.name));
    EXPECT_EQ(s.object, c.object) << c.name;
    if (c.object) {
      EXPECT_STREQ(s.property.name(), c.property) << c.name;
    } else {
      EXPECT_EQ(s.missing, QLatin1String(c.missing)) << c.name;
    }
  }
}

// SettingValue gives no value when the kind does not fit the property's type or the value does not
// parse. Numbers, colours and styles are trimmed, as with " 3 " giving 3, but strings keep their
// spaces. Bool accepts only lowercase. OnClick takes a cstring or a string and yields a
// QByteArray. "#a6caf0" equals clSkyBlue, and an empty set gives 0.
TEST(SettingValue, converts_each_type_from_its_own_kinds_only) {
  const QMetaProperty tab_order = PropertyOf(TEdit::staticMetaObject, "TabOrder");
  const QMetaProperty tab_stop = PropertyOf(TEdit::staticMetaObject, "TabStop");
  const QMetaProperty text = PropertyOf(TEdit::staticMetaObject, "Text");
  const QMetaProperty color = PropertyOf(TEdit::staticMetaObject, "Color");
  const QMetaProperty on_click = PropertyOf(TButton::staticMetaObject, "OnClick");
  const QMetaProperty style = PropertyOf(TFont::staticMetaObject, "Style");
  const QMetaProperty items = PropertyOf(TRadioGroup::staticMetaObject, "Items");
  const QVariant none;
  const struct {
    const QMetaProperty& setting;
    const char* kind;
    QVariant value;
    QVariant expected;  // invalid: the value stands for none
  } cases[] = {
      {tab_order, "number", " 3 ", 3},
      {tab_order, "string", "3", none},
      {tab_order, "number", "3x", none},
      {tab_stop, "bool", "true", true},
      {tab_stop, "bool", "false", false},
      {tab_stop, "bool", "True", none},
      {tab_stop, "string", "true", none},
      {text, "string", " a b ", QStringLiteral(" a b ")},
      {text, "cstring", "a", none},
      {on_click, "cstring", "GoClick", QByteArray("GoClick")},
      {on_click, "string", "GoClick", QByteArray("GoClick")},
      {on_click, "number", "1", none},
      {color, "cstring", " clAqua ", QVariant::fromValue(clAqua)},
      {color, "string", "#a6caf0", QVariant::fromValue(clSkyBlue)},
      {color, "cstring", "aqua", none},
      {color, "number", "clAqua", none},
      {style, "set", "fsBold|fsItalic", int(fsBold | fsItalic)},
      {style, "cstring", " fsUnderline ", int(fsUnderline)},
      {style, "set", "", 0},
      {style, "set", "fsBold|fsWide", none},
      {items, "stringlist", QStringList{"a", "b"}, QStringList{"a", "b"}},
      {items, "string", "a", none},
  };
  for (const auto& c : cases) {
    const std::optional<QVariant> v = SettingValue(c.setting, QString::fromLatin1(c.kind), c.value);
    // Names the case in each failure message.
    const std::string row =
        std::string(c.setting.name()) + " " + c.kind + " " + c.value.toString().toStdString();
    EXPECT_TRUE(IsStorable(c.setting)) << row;
    // When having a value and expecting one disagree, the case stops here, before any dereference.
    ASSERT_EQ(v.has_value(), c.expected.isValid()) << row;
    if (!v) continue;
    // The meta type is checked as well as the value, so OnClick must give a QByteArray and Style
    // an int.
    EXPECT_EQ(v->metaType(), c.expected.metaType()) << row;
    EXPECT_EQ(*v, c.expected) << row;
  }
}

TEST(SettingValue, refuses_a_type_no_layout_stores) {
  // Font is a whole object; no layout stores it directly, only its nested settings such as
  // Font.Height.
  const QMetaProperty font = PropertyOf(TForm::staticMetaObject, "Font");
  EXPECT_FALSE(IsStorable(font));
  // Even with a kind and a value, an unstorable property yields no value.
  EXPECT_FALSE(SettingValue(font, QStringLiteral("string"), QStringLiteral("x")));
}

}  // namespace
}  // namespace layout
