#include "forms/ErrorBox.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>

#include "desktop/EmptyWindowTitle.h"
#include "desktop/ShellModalMark.h"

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
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &CopyableMessageBox::TakeFocusBack);
  }

  void SetMessage(const QString& caption, const QString& message) {
    message_ = message;
    setWindowTitle(caption);
    const QString shown = DisplayText(message);
    setText(shown);
    // Screen readers and braille displays take the message as Ctrl+C copies it: the marks are
    // for the screen only (a braille table writes them out), and a box shortened to fit its
    // screen still tells all of it.
    for (QLabel* label : findChildren<QLabel*>())
      if (label->text() == shown) label->setAccessibleName(message);
  }

  bool in_use = false;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);  // sizes the box for its text
    if (mark_ == nullptr) mark_ = new desktop::ShellModalMark(windowHandle());
    FitScreen();
    // Once the window is up: showing it sets the title Qt would put in place of an empty one.
    if (windowTitle().isEmpty())
      QTimer::singleShot(0, this, [this] { desktop::ShowEmptyTitle(this); });
  }

  // Qt's own title bar on Wayland (under GNOME) offers maximising even a box of fixed size,
  // which the compositor then pins to the screen's corner: the box stays as it was shown.
  void changeEvent(QEvent* event) override {
    QMessageBox::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange &&
        (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
      QTimer::singleShot(0, this, [this] { setWindowState(Qt::WindowNoState); });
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
  // A box taller than its screen would put its OK button off the screen: it shows the message
  // shortened instead, as long as fits (found by halving, as the box's own sizing is Qt's), and
  // is kept on the screen. Ctrl+C still copies the whole message.
  void FitScreen() {
    const QScreen* on = screen();
    if (on == nullptr) return;
    const QRect available = on->availableGeometry();
    // Room for the window manager's frame, which is not known before the box is mapped.
    const int frame = 2 * style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const int limit = available.height() - frame;
    if (height() <= limit) return;
    qsizetype fits = 0;
    qsizetype too_long = message_.size();
    const auto try_keeping = [&](qsizetype keep) {
      setText(DisplayText(ShortenedMessage(message_, keep)));
      (height() <= limit ? fits : too_long) = keep;
    };
    // The height grows about as the text does: a first guess narrows the search to short texts,
    // each of which Qt lays out much faster than the whole.
    const qsizetype guess = message_.size() * limit / height();
    if (guess * 5 / 4 < too_long) try_keeping(guess * 5 / 4);
    if (guess * 3 / 4 > fits && guess * 3 / 4 < too_long) try_keeping(guess * 3 / 4);
    // To within a line or so: a few characters more or less make no difference to the reader.
    while (too_long - fits > std::max<qsizetype>(1, fits / 64))
      try_keeping(fits + (too_long - fits) / 2);
    setText(DisplayText(ShortenedMessage(message_, fits)));
    // Placed before it was sized: back inside the screen, the frame's top included.
    QRect placed = geometry();
    placed.moveTop(
        std::clamp(placed.top(), available.top() + frame / 2,
                   std::max(available.top() + frame / 2, available.bottom() - placed.height())));
    placed.moveLeft(std::clamp(placed.left(), available.left(),
                               std::max(available.left(), available.right() - placed.width())));
    move(placed.topLeft());
    setAttribute(Qt::WA_Moved, false);  // placed anew the next time it is shown
  }

  // A Wayland compositor may hide the box on its own, as KWin's minimise button does, and
  // activate its owner, which takes no input while the box is up. Whenever another window of
  // the program gets the focus while this box is the modal one, the box takes it back, which
  // brings it back on top. Where the window system keeps the focus on the box anyway, the request
  // changes nothing.
  void TakeFocusBack(QWindow* focused) {
    if (focused == nullptr || focused == windowHandle()) return;
    if (!isVisible() || QApplication::activeModalWidget() != this) return;
    activateWindow();
    raise();
  }

  QString message_;
  desktop::ShellModalMark* mark_ = nullptr;  // owned by the box's window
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

// A long run of characters without a space gets a zero-width space every few characters, where
// a line may then break. Qt's box would otherwise wrap such a run anywhere only once it is wider
// than the box may grow, and lay it out wider than it paints, cutting its end off.
QString WithBreaks(const QString& text) {
  constexpr qsizetype kLongRun = 32;
  constexpr qsizetype kEvery = 16;
  constexpr char16_t kZeroWidthSpace = u'\u200B';
  QString out;
  out.reserve(text.size() + text.size() / kEvery);
  qsizetype run_start = 0;
  for (qsizetype i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !text[i].isSpace()) continue;
    const QStringView run = QStringView(text).mid(run_start, i - run_start);
    if (run.size() > kLongRun) {
      qsizetype since_break = 0;
      for (const QChar c : run) {
        // Never between a character and its combining marks, nor inside a surrogate pair.
        const bool starts_character = !c.isLowSurrogate() && !c.isMark();
        if (starts_character && since_break >= kEvery) {
          out += kZeroWidthSpace;
          since_break = 0;
        }
        if (starts_character) ++since_break;
        out += c;
      }
    } else {
      out += run;
    }
    if (i < text.size()) out += text[i];
    run_start = i + 1;
  }
  return out;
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
  shown = WithBreaks(shown);
  const qsizetype open = shown.indexOf(u'\'');
  const qsizetype close = shown.lastIndexOf(u'\'');
  if (open >= 0 && close > open) {
    shown.insert(close, kPopDirectionalIsolate);
    shown.insert(open + 1, kFirstStrongIsolate);
  }
  shown.prepend(kLeftToRightMark);
  return shown;
}

QString ShortenedMessage(const QString& message, qsizetype keep) {
  constexpr char16_t kEllipsis = u'\u2026';
  if (keep >= message.size()) return message;
  // The part to cut: the quoted text, from the first apostrophe to the last, or else the whole.
  qsizetype from = 0;
  qsizetype to = message.size();
  const qsizetype open = message.indexOf(u'\'');
  const qsizetype close = message.lastIndexOf(u'\'');
  if (open >= 0 && close > open) {
    from = open + 1;
    to = close;
  }
  const qsizetype rest = message.size() - (to - from);
  const qsizetype room = std::max<qsizetype>(0, keep - rest - 1);  // 1: the ellipsis
  // Its beginning and its end, halves of the room, never splitting a surrogate pair.
  qsizetype head = from + (room + 1) / 2;
  qsizetype tail = to - room / 2;
  if (head > from && message[head - 1].isHighSurrogate()) --head;
  if (tail < to && message[tail].isLowSurrogate()) ++tail;
  if (head >= tail) return message;
  return message.left(head) + kEllipsis + message.mid(tail);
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
