// Build tool: decodes an icon PNG into the raw pixels the program embeds, premultiplied ARGB32
// words in the machine's byte order, so that start-up needs no image decoder (finding one loads
// every image format plugin there is).
// Usage: bmi_icon_pixels INPUT.png OUTPUT
#include <QFile>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s INPUT.png OUTPUT\n", argv[0]);
    return 2;
  }
  const QImage image = QImage(QString::fromLocal8Bit(argv[1]), "PNG")
                           .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (image.isNull() || image.width() != image.height()) {
    std::fprintf(stderr, "%s: not a square PNG image\n", argv[1]);
    return 1;
  }
  QFile out(QString::fromLocal8Bit(argv[2]));
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    std::fprintf(stderr, "%s: cannot write\n", argv[2]);
    return 1;
  }
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const char*>(image.constScanLine(y));
    if (out.write(line, image.width() * 4) != image.width() * 4) return 1;
  }
  return out.flush() ? 0 : 1;
}
