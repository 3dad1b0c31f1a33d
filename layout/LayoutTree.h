// A stored layout as a tree: the form with its settings and, under it, its controls with
// theirs. It is read from a Qt Designer form file, or from the compact form of one that the
// build makes (layoutc), which reads in a fraction of the time. Both keep the form
// file's line numbers for the error messages.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <vector>

namespace layout {

struct LayoutSetting {
  QString name;    // "Caption", "Font.Height", "geometry"…
  QString type;    // the form file's value element: "string", "number", "rect"…
  QVariant value;  // a QString, a QStringList for "stringlist", a QRect for "rect"
  int line = 0;
};

struct LayoutNode {
  QString cls;
  QString name;
  int line = 0;
  std::vector<LayoutSetting> settings;
  std::vector<LayoutNode> children;
};

// The top-level widget of a Qt Designer form file. Raises EReadError for anything that is not
// one; what the widgets and settings mean is left to the reader of the tree.
LayoutNode ParseDesignerForm(const QByteArray& data, const QString& name);

// The compact form of a tree, and back.
QByteArray CompactLayout(const LayoutNode& form);
bool IsCompactLayout(const QByteArray& data);
LayoutNode ReadCompactLayout(const QByteArray& data, const QString& name);

// Either form.
LayoutNode ReadLayoutTree(const QByteArray& data, const QString& name);

}  // namespace layout
