// The yardstick for the program's own start-up: its main window built by hand in plain Qt, the
// same sixteen widgets at the same places with the same texts, colours and font, in a plain
// QApplication. No layout is read, nothing is fitted, there is no display check and no icon, so
// what the program costs beyond this is what its own code costs.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <cstdlib>

namespace {

void Label(QWidget* parent, int x, int y, const char* text, QRgb color) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setTextFormat(Qt::PlainText);
  label->setAutoFillBackground(true);
  QPalette p = label->palette();
  p.setColor(QPalette::Window, QColor::fromRgb(color));
  label->setPalette(p);
  label->move(x, y);
  label->adjustSize();
}

void Edit(QWidget* parent, int x, int y, int w, const char* text) {
  (new QLineEdit(QString::fromUtf8(text), parent))->setGeometry(x, y, w, 21);
}

void Button(QWidget* parent, int x, int y, int w, int h, const char* text) {
  auto* button = new QPushButton(QString::fromUtf8(text), parent);
  button->setAutoDefault(true);
  button->setGeometry(x, y, w, h);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);  // as the program runs
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("q5"));
  // The program's font where its layout's own is not installed: 11 pixels, 95 % spacing.
  QFont font(QStringLiteral("DejaVu Sans Condensed"));
  font.setPixelSize(11);
  font.setLetterSpacing(QFont::PercentageSpacing, 95);
  window.setFont(font);
  Label(&window, 72, 24, "name:", 0xFFFF00);
  Label(&window, 72, 64, "學號:", 0xA6CAF0);
  Label(&window, 88, 160, "height (m) =", 0xFF0000);
  Label(&window, 88, 216, "weight (kg) =", 0x00FF00);
  Label(&window, 176, 312, "BMI=", 0x00FFFF);
  Label(&window, 160, 280, "診斷結果:", 0xFF00FF);
  Label(&window, 176, 360, "評語:", 0xC0DCC0);
  Button(&window, 256, 208, 161, 57, "開始診斷 (RUN DATABASE)");
  Button(&window, 536, 80, 105, 41, "exit");
  Edit(&window, 120, 24, 89, "Edit1");
  Edit(&window, 120, 64, 89, "Edit2");
  Edit(&window, 152, 160, 89, "Edit3");
  Edit(&window, 152, 216, 89, "Edit4");
  Edit(&window, 216, 312, 81, "Edit5");
  Edit(&window, 224, 360, 265, "Edit6");
  auto* group = new QGroupBox(QString::fromUtf8("姓別："), &window);
  group->setGeometry(80, 96, 185, 33);
  auto* male = new QRadioButton(QString::fromUtf8("男"), group);
  male->setGeometry(8, 14, 87, 15);
  male->setChecked(true);
  (new QRadioButton(QString::fromUtf8("女"), group))->setGeometry(95, 14, 87, 15);
  window.setGeometry(297, 135, 696, 480);
  window.show();
  return application.exec();
}
