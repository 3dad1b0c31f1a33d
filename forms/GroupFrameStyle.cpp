#include "forms/GroupFrameStyle.h"

#include <qdrawutil.h>

#include <QApplication>
#include <QPainter>
#include <QStyleOptionGroupBox>

namespace forms {

// The lambda runs only on the first call. Static initialisation keeps it to one instance even when
// the first calls come from several threads.
GroupFrameStyle* GroupFrameStyle::Instance() {
  static GroupFrameStyle* style = [] {
    auto* s = new GroupFrameStyle();
    s->setParent(qApp);  // ends with the application
    return s;
  }();
  return style;
}

QRect GroupFrameStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                      SubControl sub_control, const QWidget* widget) const {
  const auto* group = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  if (control != CC_GroupBox || !group)
    return QProxyStyle::subControlRect(control, option, sub_control, widget);
  const int line = option->fontMetrics.height();
  // Example: with a 14-pixel text line, the frame starts 7 pixels below the widget's top. The
  // contents then begin 8 pixels below the frame's top and 2 pixels in from its sides.
  const QRect frame = option->rect.adjusted(0, line / 2, 0, 0);
  switch (sub_control) {
    case SC_GroupBoxFrame:
      return frame;
    case SC_GroupBoxContents:
      return frame.adjusted(2, line / 2 + 1, -2, -2);
    case SC_GroupBoxLabel:
      // With no caption the label is empty, so the clip while drawing removes nothing and the line
      // runs unbroken.
      if (group->text.isEmpty()) return {};
      // The label is one text line tall from the widget's top, so its middle lies on the frame
      // line at line / 2. The 2 extra pixels cover the 1-pixel shift the text gets when drawn.
      return {8, 0, option->fontMetrics.horizontalAdvance(group->text) + 2, line};
    default:
      return QProxyStyle::subControlRect(control, option, sub_control, widget);
  }
}

void GroupFrameStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                         QPainter* painter, const QWidget* widget) const {
  const auto* group = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  // A checkable group box keeps the proxied style's whole drawing, since this style places no
  // check box.
  if (control != CC_GroupBox || !group || (group->subControls & SC_GroupBoxCheckBox)) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  const QRect label = subControlRect(control, option, SC_GroupBoxLabel, widget);
  if (group->subControls & SC_GroupBoxFrame) {
    painter->save();
    // The line breaks where the caption sits on it. The styles' own group frames leave room
    // for a caption above them, so the etched line is drawn here.
    painter->setClipRegion(QRegion(option->rect) - QRegion(label));
    // Sunken, with a 1-pixel line and no mid line, this gives the etched look.
    qDrawShadeRect(painter, subControlRect(control, option, SC_GroupBoxFrame, widget),
                   option->palette, true, 1, 0);
    painter->restore();
  }
  if ((group->subControls & SC_GroupBoxLabel) && !group->text.isEmpty())
    drawItemText(painter, label.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                 group->palette, group->state & State_Enabled, group->text, QPalette::WindowText);
}

}  // namespace forms
