// The Left, Top, Width and Height settings of whatever a layout places: a form (its outer
// bounds on the screen) or a control (its bounds in the form's client area). Each one changes
// one edge or size and hands the whole rectangle to SetBounds, which says what becomes of it.
#pragma once

#include "forms/Bounds.h"

namespace forms {

class BoundsSettings {
 public:
  virtual const Bounds& BoundsRect() const = 0;
  virtual void SetBounds(const Bounds& bounds) = 0;

  int Left() const { return BoundsRect().left; }
  int Top() const { return BoundsRect().top; }
  int Width() const { return BoundsRect().width; }
  int Height() const { return BoundsRect().height; }
  void SetLeft(int left) { SetPart(&Bounds::left, left); }
  void SetTop(int top) { SetPart(&Bounds::top, top); }
  void SetWidth(int width) { SetPart(&Bounds::width, width); }
  void SetHeight(int height) { SetPart(&Bounds::height, height); }

 protected:
  ~BoundsSettings() = default;

 private:
  void SetPart(int Bounds::*part, int value) {
    Bounds b = BoundsRect();
    b.*part = value;
    SetBounds(b);
  }
};

}  // namespace forms

// The four as properties of a class that has BoundsSettings among its bases. A macro, since
// moc reads properties only in a QObject class's own body; its arguments (DESIGNABLE false,
// say) are added to each of the four.
#define FORMS_BOUNDS_PROPERTIES(...)                          \
  Q_PROPERTY(int Left READ Left WRITE SetLeft __VA_ARGS__)    \
  Q_PROPERTY(int Top READ Top WRITE SetTop __VA_ARGS__)       \
  Q_PROPERTY(int Width READ Width WRITE SetWidth __VA_ARGS__) \
  Q_PROPERTY(int Height READ Height WRITE SetHeight __VA_ARGS__)
