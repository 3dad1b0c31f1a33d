#include "forms/ApplicationTitle.h"

#include <QFile>

#include "runtime/ExecutableName.h"

namespace forms {

QString ApplicationTitleFrom(const std::string& executable_path) {
  std::string name = rt::FileNameOf(executable_path);
  if (const std::size_t stop = name.find('.'); stop != std::string::npos) name.resize(stop);
  // File names are bytes in the locale's encoding; the first character keeps its case, and a
  // character outside the BMP is one character, not two halves.
  const QString decoded = QFile::decodeName(QByteArray::fromStdString(name));
  if (decoded.isEmpty()) return decoded;
  const qsizetype first = decoded.at(0).isHighSurrogate() && decoded.size() > 1 ? 2 : 1;
  return decoded.left(first) + decoded.mid(first).toLower();
}

}  // namespace forms
