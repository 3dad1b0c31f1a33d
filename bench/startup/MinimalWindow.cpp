// The yardstick for the program's start-up: the least a Qt 6 Widgets program does to show a
// window of the same size and title.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("q5"));
  window.setGeometry(297, 135, 696, 480);
  window.show();
  return application.exec();
}
