/*
 * Turns a stored layout into a LayoutNode tree, either by parsing a Qt Designer form file's XML or
 * by reading the compact binary form that CompactLayout writes. The parser walks the XML with one
 * QXmlStreamReader: Form finds the ui root and its first widget, Widget recurses into nested
 * widget and layout elements, and Setting reads one property's value. The compact form is the
 * magic text followed by a QDataStream of nodes in depth-first order. Write and Read must keep
 * exactly the same field order. ReadLayoutTree chooses between the two forms by the magic alone.
 */
#include "layout/LayoutTree.h"

#include <QDataStream>
#include <QRect>
#include <QStringList>
#include <QXmlStreamReader>

#include "forms/EReadError.h"

namespace layout {
namespace {

constexpr char kMagic[] = "forms-layout-2\n";
// sizeof counts the terminating NUL, which is neither written nor compared.
constexpr int kMagicSize = sizeof kMagic - 1;

[[noreturn]] void Fail(const QString& name, qint64 line, const QString& what) {
  throw forms::EReadError(
      QStringLiteral("%1, line %2: %3").arg(name).arg(line).arg(what).toStdString());
}

class Parser {
 public:
  Parser(const QByteArray& data, const QString& name) : xml_(data), name_(name) {
    xml_.setNamespaceProcessing(false);
  }

  LayoutNode Form() {
    if (!xml_.readNextStartElement() || xml_.name() != QLatin1String("ui"))
      Fail(name_, xml_.lineNumber(), QStringLiteral("not a Qt Designer form file"));
    LayoutNode form;
    bool have_form = false;
    // Only the first widget under ui is the form; any later one is skipped with the other
    // elements.
    while (xml_.readNextStartElement()) {
      if (xml_.name() == QLatin1String("widget") && !have_form) {
        have_form = true;
        form = Widget();
      } else {
        xml_.skipCurrentElement();  // class, customwidgets, resources, connections…
      }
    }
    // readNextStartElement also returns false on a malformed document, so the loop's end alone
    // does not mean the file was read whole.
    if (xml_.hasError()) Fail(name_, xml_.lineNumber(), xml_.errorString());
    if (!have_form) throw forms::EReadError(name_.toStdString() + ": the layout holds no form");
    return form;
  }

 private:
  int Line() const { return static_cast<int>(xml_.lineNumber()); }

  // Called with the reader on a widget or layout start element, and returns once its end element
  // is consumed; a layout element becomes a node of its own, with its class and name attributes.
  LayoutNode Widget() {
    LayoutNode node;
    node.cls = xml_.attributes().value(QLatin1String("class")).toString();
    node.name = xml_.attributes().value(QLatin1String("name")).toString();
    node.line = Line();
    while (xml_.readNextStartElement()) {
      if (xml_.name() == QLatin1String("property"))
        node.settings.push_back(Setting());
      else if (xml_.name() == QLatin1String("widget") || xml_.name() == QLatin1String("layout"))
        node.children.push_back(Widget());
      else
        xml_.skipCurrentElement();  // zorder, attribute, action…
    }
    return node;
  }

  LayoutSetting Setting() {
    LayoutSetting s;
    s.name = xml_.attributes().value(QLatin1String("name")).toString();
    s.line = Line();
    while (xml_.readNextStartElement()) {
      // Only the first value element of a property counts; any after it are consumed and dropped.
      if (!s.type.isEmpty()) {
        xml_.skipCurrentElement();
        continue;
      }
      s.type = xml_.name().toString();
      if (s.type == QLatin1String("stringlist")) {
        QStringList list;
        while (xml_.readNextStartElement()) {
          if (xml_.name() == QLatin1String("string"))
            list.push_back(xml_.readElementText());
          else
            xml_.skipCurrentElement();
        }
        s.value = list;
      } else if (s.type == QLatin1String("rect")) {
        s.value = Rect();
      } else {
        // readElementText puts the reader in error for an element with child elements, and Form
        // then reports that error.
        s.value = xml_.readElementText();
      }
    }
    return s;
  }

  // A part that is absent stays 0, an unknown one is ignored, and a repeated one keeps its last
  // value: x 10 and width 200 give QRect(10, 0, 200, 0).
  QRect Rect() {
    int parts[4] = {0, 0, 0, 0};
    const char* names[4] = {"x", "y", "width", "height"};
    while (xml_.readNextStartElement()) {
      const QString part = xml_.name().toString();
      // The text is read before matching, so an unknown part is consumed too.
      const QString text = xml_.readElementText();
      for (int i = 0; i < 4; ++i) {
        if (part != QLatin1String(names[i])) continue;
        bool ok = false;
        parts[i] = text.trimmed().toInt(&ok);
        if (!ok)
          Fail(name_, xml_.lineNumber(), QStringLiteral("%1 is not a whole number").arg(text));
      }
    }
    return {parts[0], parts[1], parts[2], parts[3]};
  }

  QXmlStreamReader xml_;
  // A reference, so the parser must not outlive the name it was given; ParseDesignerForm uses it
  // only as a temporary.
  const QString& name_;
};

// Values go by their form file type rather than as QVariants, which read several times
// slower.
void WriteValue(QDataStream& out, const LayoutSetting& s) {
  // Must cover the same types, with the same encodings, as ReadValue; a rect goes as four qint32.
  if (s.type == QLatin1String("stringlist")) {
    out << s.value.toStringList();
  } else if (s.type == QLatin1String("rect")) {
    const QRect r = s.value.toRect();
    out << qint32(r.x()) << qint32(r.y()) << qint32(r.width()) << qint32(r.height());
  } else {
    out << s.value.toString();
  }
}

void ReadValue(QDataStream& in, LayoutSetting& s) {
  if (s.type == QLatin1String("stringlist")) {
    QStringList list;
    in >> list;
    s.value = list;
  } else if (s.type == QLatin1String("rect")) {
    qint32 x = 0, y = 0, w = 0, h = 0;
    in >> x >> y >> w >> h;
    s.value = QRect(x, y, w, h);
  } else {
    QString text;
    in >> text;
    s.value = text;
  }
}

void Write(QDataStream& out, const LayoutNode& node) {
  // Counts are written ahead of their items so that Read can size its vectors before reading them.
  out << node.cls << node.name << qint32(node.line) << quint32(node.settings.size());
  for (const LayoutSetting& s : node.settings) {
    out << s.name << s.type << qint32(s.line);
    WriteValue(out, s);
  }
  out << quint32(node.children.size());
  for (const LayoutNode& child : node.children) Write(out, child);
}

void Read(QDataStream& in, LayoutNode& node, int depth) {
  qint32 line = 0;
  quint32 count = 0;
  in >> node.cls >> node.name >> line >> count;
  node.line = line;
  // A count beyond what the data can hold is a damaged layout, not a reason to allocate.
  if (in.status() != QDataStream::Ok || count > 10000 || depth > 16) {
    in.setStatus(QDataStream::ReadCorruptData);
    return;
  }
  node.settings.resize(count);
  // No status checks inside this loop: a short stream leaves default values and a failed status,
  // which the next check or ReadCompactLayout catches.
  for (LayoutSetting& s : node.settings) {
    in >> s.name >> s.type >> line;
    s.line = line;
    ReadValue(in, s);
  }
  in >> count;
  if (in.status() != QDataStream::Ok || count > 10000) {
    in.setStatus(QDataStream::ReadCorruptData);
    return;
  }
  node.children.resize(count);
  for (LayoutNode& child : node.children) Read(in, child, depth + 1);
}

}  // namespace

LayoutNode ParseDesignerForm(const QByteArray& data, const QString& name) {
  return Parser(data, name).Form();
}

QByteArray CompactLayout(const LayoutNode& form) {
  QByteArray data(kMagic, kMagicSize);
  QDataStream out(&data, QIODevice::WriteOnly | QIODevice::Append);
  // The version is fixed on both sides so that the encoding does not change with the Qt that runs
  // it.
  out.setVersion(QDataStream::Qt_6_4);
  Write(out, form);
  return data;
}

bool IsCompactLayout(const QByteArray& data) {
  return data.startsWith(QByteArray::fromRawData(kMagic, kMagicSize));
}

LayoutNode ReadCompactLayout(const QByteArray& data, const QString& name) {
  LayoutNode form;
  // The magic is checked only after reading, at the throw below, so data without it is still
  // refused.
  QDataStream in(data.mid(kMagicSize));
  in.setVersion(QDataStream::Qt_6_4);
  Read(in, form, 0);
  // atEnd rejects trailing bytes after the tree.
  if (!IsCompactLayout(data) || in.status() != QDataStream::Ok || !in.atEnd())
    throw forms::EReadError(name.toStdString() + ": the compact layout is damaged");
  return form;
}

LayoutNode ReadLayoutTree(const QByteArray& data, const QString& name) {
  // Anything not starting with the magic goes to the XML parser, which fails on it if it is not a
  // form file.
  return IsCompactLayout(data) ? ReadCompactLayout(data, name) : ParseDesignerForm(data, name);
}

}  // namespace layout
