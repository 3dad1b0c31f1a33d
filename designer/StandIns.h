// Designer offers stand-ins of its own for two settings the class library has: a label's buddy
// (FocusControl) and the form's window title (Caption). Kept out of the property editor, so
// that neither is stored twice.
#pragma once

class QDesignerFormEditorInterface;

namespace forms_designer {

// From now on, in every form window this Designer opens.
void HideStandIns(QDesignerFormEditorInterface* core);

}  // namespace forms_designer
