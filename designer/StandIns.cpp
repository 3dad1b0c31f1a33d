/*
 * Hides Designer's buddy property on labels and windowTitle on forms. HideStandIns connects once
 * to the form window manager, and each form window added afterwards routes its widgetManaged and
 * mainContainerChanged signals to HideIn. HideIn hides that one property in the widget's property
 * sheet.
 */
#include "designer/StandIns.h"

#include <QWidget>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QDesignerFormWindowManagerInterface>
#include <QtDesigner/QDesignerPropertySheetExtension>
#include <QtDesigner/QExtensionManager>

namespace forms_designer {
namespace {

void HideIn(QDesignerFormEditorInterface* core, QWidget* widget) {
  // inherits matches by meta-object class name, so the designer subclasses match too; other
  // widgets have nothing to hide.
  const char* stand_in = widget->inherits("forms::TLabel")  ? "buddy"
                         : widget->inherits("forms::TForm") ? "windowTitle"
                                                            : nullptr;
  if (!stand_in) return;
  auto* sheet = qt_extension<QDesignerPropertySheetExtension*>(core->extensionManager(), widget);
  // With no sheet or no such property, the editor stays as it is.
  const int index = sheet ? sheet->indexOf(QLatin1String(stand_in)) : -1;
  if (index >= 0) sheet->setVisible(index, false);
}

}  // namespace

void HideStandIns(QDesignerFormEditorInterface* core) {
  QDesignerFormWindowManagerInterface* windows = core->formWindowManager();
  if (!windows) return;
  QObject::connect(
      windows, &QDesignerFormWindowManagerInterface::formWindowAdded, core,
      [core](QDesignerFormWindowInterface* window) {
        const auto hide = [core](QWidget* w) { HideIn(core, w); };
        QObject::connect(window, &QDesignerFormWindowInterface::widgetManaged, window, hide);
        QObject::connect(window, &QDesignerFormWindowInterface::mainContainerChanged, window, hide);
      });
}

}  // namespace forms_designer
