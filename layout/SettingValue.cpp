/*
 * Converts a stored element's kind and text into a QVariant of a setting's own type. Enumerations
 * and sets go through their QMetaEnum keys, and every other type goes through a table from
 * metatype to converter. Each converter returns nothing when the kind is not one it takes or the
 * text does not parse. IsStorable and SettingValue share ConversionFor, so a setting is storable
 * exactly when SettingValue can convert some value for it.
 */
#include "layout/SettingValue.h"

#include <QByteArray>
#include <QMetaType>
#include <QStringList>
#include <string>

namespace layout {
namespace {

using Convert = std::optional<QVariant> (*)(const QString& kind, const QVariant& value);

std::optional<QVariant> Number(const QString& kind, const QVariant& value) {
  if (kind != QLatin1String("number")) return std::nullopt;
  bool ok = false;
  // Blanks around the digits are allowed but nothing else: " 12 " gives 12 and "12px" gives
  // nothing.
  const int number = value.toString().trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return number;
}

std::optional<QVariant> Bool(const QString& kind, const QVariant& value) {
  const QString text = value.toString();
  // The text is not trimmed and must be lowercase, so " true" or "True" is refused.
  if (kind != QLatin1String("bool") ||
      (text != QLatin1String("true") && text != QLatin1String("false")))
    return std::nullopt;
  return text == QLatin1String("true");
}

std::optional<QVariant> Text(const QString& kind, const QVariant& value) {
  if (kind != QLatin1String("string")) return std::nullopt;
  return value.toString();
}

std::optional<QVariant> Ident(const QString& kind, const QVariant& value) {
  if (kind != QLatin1String("cstring") && kind != QLatin1String("string")) return std::nullopt;
  // An identifier is stored as the text's UTF-8 bytes.
  return value.toString().toUtf8();
}

std::optional<QVariant> Texts(const QString& kind, const QVariant& value) {
  if (kind != QLatin1String("stringlist")) return std::nullopt;
  return value.toStringList();
}

std::optional<QVariant> Color(const QString& kind, const QVariant& value) {
  const std::optional<forms::TColor> color = ColorFromText(value.toString());
  // The text is parsed before the kind is checked, so a colour in a number element is refused even
  // when its text names a colour.
  if (!color || kind == QLatin1String("number")) return std::nullopt;
  return QVariant::fromValue(*color);
}

// The conversion for a setting's type; null for a type no layout stores, and for an
// enumeration or a set, which EnumFromText converts.
Convert ConversionFor(const QMetaProperty& setting) {
  // Enumerations and sets are ruled out before the table, because their metatype is the enum's own
  // type and matches no entry.
  if (setting.isEnumType() || setting.isFlagType()) return nullptr;
  static const struct {
    QMetaType type;
    Convert convert;
  } kConversions[] = {
      {QMetaType::fromType<int>(), Number},        {QMetaType::fromType<bool>(), Bool},
      {QMetaType::fromType<QString>(), Text},      {QMetaType::fromType<QByteArray>(), Ident},
      {QMetaType::fromType<QStringList>(), Texts}, {QMetaType::fromType<forms::TColor>(), Color},
  };
  for (const auto& c : kConversions)
    if (setting.metaType() == c.type) return c.convert;
  return nullptr;
}

}  // namespace

std::optional<forms::TColor> ColorFromText(QStringView text) {
  return forms::ColorFromIdent(text.trimmed().toString().toStdString());
}

std::optional<int> EnumFromText(const QMetaEnum& enumeration, QStringView text) {
  const QByteArray keys = text.trimmed().toUtf8();
  // An empty text is the empty set without calling keysToValue; for a plain enumeration it goes to
  // keyToValue and fails.
  if (keys.isEmpty() && enumeration.isFlag()) return 0;
  bool ok = false;
  const int value = enumeration.isFlag() ? enumeration.keysToValue(keys.constData(), &ok)
                                         : enumeration.keyToValue(keys.constData(), &ok);
  if (!ok) return std::nullopt;
  return value;
}

bool IsStorable(const QMetaProperty& setting) {
  return setting.isEnumType() || setting.isFlagType() || ConversionFor(setting);
}

std::optional<QVariant> SettingValue(const QMetaProperty& setting, const QString& kind,
                                     const QVariant& value) {
  // The kind is ignored here, which is why an enumeration or set takes any kind.
  if (setting.isEnumType() || setting.isFlagType()) {
    const std::optional<int> v = EnumFromText(setting.enumerator(), value.toString());
    if (!v) return std::nullopt;
    return QVariant(*v);
  }
  const Convert convert = ConversionFor(setting);
  return convert ? convert(kind, value) : std::nullopt;
}

}  // namespace layout
