// The main window alone in a plain QApplication: no application object, no display check, no
// icon. Set against the program it shows what the shell itself costs at start-up; set against
// the minimal window, what the window's contents (its controls and the CJK font) cost.
#include <QApplication>
#include <cstdlib>

#include "ui/Unit1.h"

int main(int argc, char** argv) {
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  QApplication application(argc, argv);
  Form1 = new TForm1(nullptr);
  Form1->show();
  const int code = application.exec();
  delete Form1;
  return code;
}
