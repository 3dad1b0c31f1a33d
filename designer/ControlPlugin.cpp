#include "designer/ControlPlugin.h"

#include <utility>

#include "designer/StandIns.h"

namespace forms_designer {

ControlPlugin::ControlPlugin(ControlClass cls, QObject* parent)
    : QObject(parent), class_(std::move(cls)) {}

QString ControlPlugin::group() const { return QStringLiteral("BMI forms"); }

void ControlPlugin::initialize(QDesignerFormEditorInterface* core) {
  if (initialized_) return;
  initialized_ = true;
  // Once for the whole plugin; Designer's form builder, which shows forms but edits none,
  // passes no editor.
  if (core && class_.container) HideStandIns(core);
}

}  // namespace forms_designer
