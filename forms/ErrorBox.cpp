#include "forms/ErrorBox.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <cstdio>

namespace forms {
namespace {

// A message box whose Ctrl+C copies its text, as users expect of one; Qt does that only on
// Windows.
class CopyableMessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->matches(QKeySequence::Copy)) {
      QGuiApplication::clipboard()->setText(text());
      event->accept();
      return;
    }
    QMessageBox::keyPressEvent(event);
  }
};

void ExecBox(QMessageBox::Icon icon, const QString& caption, const QString& text, QWidget* owner) {
  // On the heap and guarded: should the owner go away while the box is up, it takes the box
  // with it, and the box must not be deleted twice.
  QPointer<QMessageBox> box = new CopyableMessageBox(icon, caption, text, QMessageBox::Ok, owner);
  box->setTextFormat(Qt::PlainText);  // an error text is data, never markup
  box->setWindowModality(Qt::ApplicationModal);
  box->exec();
  delete box.data();
}

}  // namespace

QString ErrorBoxText(std::string_view message) {
  QString text = QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
  if (!message.empty()) {
    const auto last = static_cast<unsigned char>(message.back());
    // A byte of 0x80 or more belongs to a character of several bytes.
    if (last > 0x2E) text += u'.';
  }
  return text;
}

QString StartupErrorText(std::string_view class_name, std::string_view module_file_name,
                         std::uintptr_t offset, std::string_view message) {
  char address[17];
  std::snprintf(address, sizeof address, "%08llX",
                static_cast<unsigned long long>(offset & 0xFFFFFFFFu));
  QString text = QStringLiteral("Exception ") +
                 QString::fromUtf8(class_name.data(), qsizetype(class_name.size())) +
                 QStringLiteral(" in module ") +
                 QString::fromUtf8(module_file_name.data(), qsizetype(module_file_name.size())) +
                 QStringLiteral(" at ") + QLatin1String(address) + QStringLiteral(".\n") +
                 QString::fromUtf8(message.data(), qsizetype(message.size()));
  if (!message.empty() && message.back() != '.') text += u'.';
  return text;
}

QString RuntimeErrorText(int code, std::uintptr_t address) {
  char text[64];
  std::snprintf(text, sizeof text, "Runtime error %3d at %08llX", code,
                static_cast<unsigned long long>(address & 0xFFFFFFFFu));
  return QLatin1String(text);
}

void ShowErrorBox(const QString& caption, const QString& text) {
  QPointer<QWidget> active = QApplication::activeWindow();
  ExecBox(QMessageBox::Critical, caption, text, active);
  // Back to the window that was active, whose focus widget then has the focus again.
  if (active) active->activateWindow();
}

void ShowStartupErrorBox(const QString& text) {
  ExecBox(QMessageBox::Critical, QLatin1String(kStartupErrorCaption), text, nullptr);
}

void ShowRuntimeErrorBox(const QString& text) {
  ExecBox(QMessageBox::NoIcon, QLatin1String(kRuntimeErrorCaption), text, nullptr);
}

}  // namespace forms
