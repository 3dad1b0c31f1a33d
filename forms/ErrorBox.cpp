#include "forms/ErrorBox.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <cstdio>

#include "forms/EmptyWindowTitle.h"

namespace forms {
namespace {

// A message box whose Ctrl+C copies its message, as users expect of one; Qt does that only on
// Windows. The message is copied as it is, without the marks that only steer its display.
class CopyableMessageBox : public QMessageBox {
 public:
  CopyableMessageBox(Icon icon, QWidget* owner)
      : QMessageBox(icon, QString(), QString(), QMessageBox::Ok, owner) {
    setTextFormat(Qt::PlainText);  // an error text is data, never markup
    setWindowModality(Qt::ApplicationModal);
  }

  void SetMessage(const QString& caption, const QString& message) {
    message_ = message;
    setWindowTitle(caption);
    setText(DisplayText(message));
  }

  bool in_use = false;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    // Once the window is up: showing it sets the title Qt would put in place of an empty one.
    if (windowTitle().isEmpty()) QTimer::singleShot(0, this, [this] { ShowEmptyTitle(this); });
  }

  void keyPressEvent(QKeyEvent* event) override {
    if (event->matches(QKeySequence::Copy)) {
      QGuiApplication::clipboard()->setText(message_);
      event->accept();
      return;
    }
    QMessageBox::keyPressEvent(event);
  }

 private:
  QString message_;
};

// The box of each kind that a window keeps for its errors. Every new box would create its
// button's icon anew, and the style's caches keep what each one drew: thousands of errors
// would grow the process without end.
QPointer<CopyableMessageBox> g_kept[2];

int KeptSlot(QMessageBox::Icon icon) { return icon == QMessageBox::Critical ? 0 : 1; }

void ExecBox(QMessageBox::Icon icon, const QString& caption, const QString& text, QWidget* owner) {
  QPointer<CopyableMessageBox>& kept = g_kept[KeptSlot(icon)];
  // A box of its own while the kept one is up (an error inside the first box's loop), or when
  // the owner is another window; one without an owner lasts only as long as it is shown.
  const bool reuse = kept && !kept->in_use && kept->parentWidget() == owner && owner;
  // On the heap and guarded: should the owner go away while the box is up, it takes the box
  // with it, and the box must not be deleted twice.
  QPointer<CopyableMessageBox> box = reuse ? kept.data() : new CopyableMessageBox(icon, owner);
  box->SetMessage(caption, text);
  box->in_use = true;
  box->exec();
  if (!box) return;
  box->in_use = false;
  if (box == kept) return;
  if (owner && (!kept || !kept->in_use)) {
    delete kept.data();
    kept = box;
  } else {
    delete box.data();
  }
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

QString DisplayText(const QString& message) {
  // The sentence is English, left to right, whatever the text it quotes: a mark that is strong
  // left to right comes first, and the quoted text, from the first apostrophe to the last, is
  // isolated, so that its own direction (or an override in it) stays inside the quotes.
  constexpr char16_t kLeftToRightMark = u'\u200E';
  constexpr char16_t kFirstStrongIsolate = u'\u2068';
  constexpr char16_t kPopDirectionalIsolate = u'\u2069';
  // The user's own directional controls go first: a pop directional isolate in the text would
  // close the isolate opened here, and an override after it would turn the sentence round.
  QString shown = message;
  shown.removeIf([](QChar c) {
    return (c >= u'\u202A' && c <= u'\u202E') || (c >= u'\u2066' && c <= u'\u2069');
  });
  const qsizetype open = shown.indexOf(u'\'');
  const qsizetype close = shown.lastIndexOf(u'\'');
  if (open >= 0 && close > open) {
    shown.insert(close, kPopDirectionalIsolate);
    shown.insert(open + 1, kFirstStrongIsolate);
  }
  shown.prepend(kLeftToRightMark);
  return shown;
}

QString MainProgramErrorText(std::string_view class_name, std::string_view module_file_name,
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

QString InitialisationErrorText(int code, std::uintptr_t address) {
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

void ShowMainProgramErrorBox(const QString& text) {
  ExecBox(QMessageBox::Critical, QLatin1String(kMainProgramErrorCaption), text, nullptr);
}

void ShowInitialisationErrorBox(const QString& text) {
  ExecBox(QMessageBox::NoIcon, QLatin1String(kInitialisationErrorCaption), text, nullptr);
}

}  // namespace forms
