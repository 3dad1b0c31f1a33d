// The look of a radio group's frame: an etched line that starts half a text line down, with
// the caption on it 8 pixels in, as the stored layouts expect; items 14 pixels below the top
// are then inside the frame. Qt's own styles put the caption above the frame, which needs
// more height than a layout made for this arrangement gives.
#pragma once

#include <QProxyStyle>

namespace forms {

class GroupFrameStyle : public QProxyStyle {
 public:
  // The one instance, shared by every radio group; it draws with the application's style.
  static GroupFrameStyle* Instance();

  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                       SubControl sub_control, const QWidget* widget) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override;

 private:
  GroupFrameStyle() = default;
};

}  // namespace forms
