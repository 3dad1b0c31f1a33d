// The yardstick for the program's own start-up: its main window built by hand in plain Qt, the
// same sixteen widgets at the same places with the same texts, colours and font, in a plain
// QApplication. No layout is read, nothing is fitted, there is no display check and no icon, so
// what the program costs beyond this is what its own code costs.
#include <QApplication>
#include <QWidget>
#include <cstdlib>

#include "bench/support/HandBuiltForm1.h"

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
  bench::AddHandBuiltForm1Controls(&window);
  window.setGeometry(297, 135, 696, 480);
  window.show();
  return application.exec();
}
