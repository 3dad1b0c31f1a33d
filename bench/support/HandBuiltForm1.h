// Form1's sixteen controls built by hand in plain Qt: the same widgets at the same places with
// the same texts and colours, and no layout read, nothing fitted. The benchmarks' yardstick for
// what the program's own code costs; the caller sets the window's title, font and bounds.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

namespace bench {

inline void AddHandBuiltForm1Controls(QWidget* window) {
  auto label = [window](int x, int y, const char* text, QRgb color) {
    auto* label = new QLabel(QString::fromUtf8(text), window);
    label->setTextFormat(Qt::PlainText);
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, QColor::fromRgb(color));
    label->setPalette(p);
    label->move(x, y);
    label->adjustSize();
  };
  auto edit = [window](int x, int y, int w, const char* text) {
    (new QLineEdit(QString::fromUtf8(text), window))->setGeometry(x, y, w, 21);
  };
  auto button = [window](int x, int y, int w, int h, const char* text) {
    auto* button = new QPushButton(QString::fromUtf8(text), window);
    button->setAutoDefault(true);
    button->setGeometry(x, y, w, h);
  };
  label(72, 24, "name:", 0xFFFF00);
  label(72, 64, "學號:", 0xA6CAF0);
  label(88, 160, "height (m) =", 0xFF0000);
  label(88, 216, "weight (kg) =", 0x00FF00);
  label(176, 312, "BMI=", 0x00FFFF);
  label(160, 280, "診斷結果:", 0xFF00FF);
  label(176, 360, "評語:", 0xC0DCC0);
  button(256, 208, 161, 57, "開始診斷 (RUN DATABASE)");
  button(536, 80, 105, 41, "exit");
  edit(120, 24, 89, "Edit1");
  edit(120, 64, 89, "Edit2");
  edit(152, 160, 89, "Edit3");
  edit(152, 216, 89, "Edit4");
  edit(216, 312, 81, "Edit5");
  edit(224, 360, 265, "Edit6");
  auto* group = new QGroupBox(QString::fromUtf8("姓別："), window);
  group->setGeometry(80, 96, 185, 33);
  auto* male = new QRadioButton(QString::fromUtf8("男"), group);
  male->setGeometry(8, 14, 87, 15);
  male->setChecked(true);
  (new QRadioButton(QString::fromUtf8("女"), group))->setGeometry(95, 14, 87, 15);
}

}  // namespace bench
