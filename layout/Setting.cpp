#include "layout/Setting.h"

#include <QByteArray>
#include <QHash>
#include <QMetaObject>
#include <utility>

namespace layout {
namespace {

bool IsSetting(const QMetaProperty& property) {
  const QMetaObject* owner = property.enclosingMetaObject();
  return owner && QByteArray(owner->className()).startsWith("forms::");
}

// The index of the setting of that name, or -1. Looking a name up walks every property of the
// class and its bases, Qt's own included, so each class's answers are kept.
int SettingIndex(const QMetaObject* meta, const QString& name) {
  static QHash<std::pair<const QMetaObject*, QString>, int> known;
  const auto key = std::make_pair(meta, name);
  const auto it = known.constFind(key);
  if (it != known.constEnd()) return *it;
  int index = meta->indexOfProperty(name.toUtf8().constData());
  if (index >= 0 && !IsSetting(meta->property(index))) index = -1;
  known.insert(key, index);
  return index;
}

}  // namespace

Setting FindSetting(QObject& owner, const QString& name) {
  QObject* object = &owner;
  QString own_name = name;
  const qsizetype dot = name.indexOf(QLatin1Char('.'));
  if (dot > 0) {
    const QString holder = name.left(dot);
    const int index = SettingIndex(object->metaObject(), holder);
    object =
        index >= 0 ? object->metaObject()->property(index).read(object).value<QObject*>() : nullptr;
    if (!object) return {nullptr, {}, holder};
    own_name = name.mid(dot + 1);
  }
  const int index = SettingIndex(object->metaObject(), own_name);
  if (index < 0) return {nullptr, {}, name};
  return {object, object->metaObject()->property(index), {}};
}

}  // namespace layout
