// layoutc form.ui out.layout: writes the compact form of a Qt Designer form file, which
// the program reads at start in place of the form file itself.
#include <QByteArray>
#include <QFile>
#include <cstdio>

#include "forms/EReadError.h"
#include "layout/LayoutTree.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: layoutc form.ui out.layout\n");
    return 2;
  }
  QFile in(QString::fromLocal8Bit(argv[1]));
  if (!in.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "layoutc: cannot read %s\n", argv[1]);
    return 1;
  }
  QByteArray compact;
  try {
    compact = layout::CompactLayout(layout::ParseDesignerForm(in.readAll(), in.fileName()));
  } catch (const forms::EReadError& e) {
    std::fprintf(stderr, "layoutc: %s\n", e.Message().c_str());
    return 1;
  }
  QFile out(QString::fromLocal8Bit(argv[2]));
  if (!out.open(QIODevice::WriteOnly) || out.write(compact) != compact.size() || !out.flush()) {
    std::fprintf(stderr, "layoutc: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
