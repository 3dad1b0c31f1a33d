// What a setting's stored value stands for. A layout stores each value in an element of a
// Qt Designer form file, whose kind ("number", "string", "cstring", "bool", "set",
// "stringlist"…) and text give the value of the setting's own type. The layout reader and
// Designer's plugin both convert through here, so that both take the same texts.
#pragma once

#include <QMetaEnum>
#include <QMetaProperty>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <optional>

#include "forms/TColor.h"

namespace layout {

// A colour: an identifier or "#RRGGBB" as ColorFromIdent takes it, with blanks around it.
std::optional<forms::TColor> ColorFromText(QStringView text);

// One of the keys of an enumeration, or a set's keys joined by "|" ("fsBold|fsItalic"), with
// blanks around them; an empty set is none of its keys, 0.
std::optional<int> EnumFromText(const QMetaEnum& enumeration, QStringView text);

// Whether a layout can store a setting of this type at all: a number (int), a bool, a text
// (QString), an identifier (QByteArray), a list of texts, a colour, an enumeration or a set.
bool IsStorable(const QMetaProperty& setting);

// The value for setting that a stored element of this kind with this value (its text, or its
// strings for a "stringlist") stands for; nothing where it stands for none. Each type takes
// its own kinds: a number only "number" ("TabOrder" as <string>1</string> is refused), a bool
// only "bool" with "true" or "false", a text only "string", an identifier "cstring" or
// "string", a list only "stringlist", a colour any kind but "number", and an enumeration or a
// set any kind.
std::optional<QVariant> SettingValue(const QMetaProperty& setting, const QString& kind,
                                     const QVariant& value);

}  // namespace layout
