// Shows Form1 for a look at it: `show_form1 [weight height] [--grab file.png]`. With a weight
// and a height it types them into Edit4 and Edit3 and clicks Button1 once the window is up;
// with --grab it saves the window's client area and quits.
#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <exception>

#include "forms/ErrorReport.h"
#include "runtime/Exception.h"
#include "ui/Unit1.h"

int main(int argc, char** argv) {
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  QApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  QString grab;
  if (const qsizetype i = args.indexOf(QStringLiteral("--grab")); i >= 0 && i + 1 < args.size()) {
    grab = args[i + 1];
    args.remove(i, 2);
  }
  forms::SetErrorReporter([](std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const rt::Exception& e) {
      std::fprintf(stderr, "%s: %s\n", e.ClassName(), e.Message().c_str());
    }
  });
  Form1 = new TForm1();
  Form1->show();
  QTimer::singleShot(300, [&] {
    if (args.size() == 2) {
      Form1->Edit4->SetText(args[0]);
      Form1->Edit3->SetText(args[1]);
      Form1->Button1->click();
    }
    if (!grab.isEmpty()) {
      Form1->grab().save(grab);
      app.quit();
    }
  });
  const int code = app.exec();
  delete Form1;
  return code;
}
