// Answers the modal boxes that come up while a test runs, as a user would, and notes what each
// one showed. Polls QApplication::activeModalWidget() from a timer, which also fires inside the
// box's own loop.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <vector>

struct SeenBox {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QList<QAbstractButton*>::size_type button_count = 0;
  bool only_ok = false;
  Qt::TextFormat text_format = Qt::AutoText;
  Qt::WindowModality modality = Qt::NonModal;
  bool owner_active_window = false;  // its parent is the window that was active
  QString ok_text;                   // what its OK button says
};

class BoxWatcher : public QObject {
 public:
  using Answer = std::function<void(QMessageBox*)>;

  static void ClickOk(QMessageBox* box) { box->button(QMessageBox::Ok)->click(); }

  explicit BoxWatcher(Answer answer = ClickOk) : BoxWatcher(nullptr, std::move(answer)) {}

  // Notes the boxes in *sink, which may outlive the watcher and the application.
  BoxWatcher(std::vector<SeenBox>* sink, Answer answer)
      : seen(sink ? *sink : own_), answer_(std::move(answer)) {
    connect(&timer_, &QTimer::timeout, this, &BoxWatcher::Poll);
    timer_.start(5);
  }

  std::vector<SeenBox>& seen;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide)
      std::erase_if(answered_, [watched](const QPointer<QMessageBox>& b) { return b == watched; });
    return false;
  }

 private:
  void Poll() {
    // A box is answered once each time it is shown: the same box may come up again later, and
    // it leaves the list when it is hidden (see eventFilter).
    std::erase_if(answered_, [](const QPointer<QMessageBox>& b) { return !b; });
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    if (std::find(answered_.begin(), answered_.end(), box) != answered_.end()) return;
    answered_.push_back(box);
    box->installEventFilter(this);
    SeenBox s;
    s.caption = box->windowTitle();
    // The message as the user gets it, through the box's Ctrl+C: what the box shows carries
    // marks for the direction of its text.
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString kept = clipboard->text();
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    s.text = clipboard->text();
    clipboard->setText(kept);
    s.ok_text = box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->text() : QString();
    s.icon = box->icon();
    s.button_count = box->buttons().size();
    s.only_ok = s.button_count == 1 && box->button(QMessageBox::Ok) != nullptr;
    s.text_format = box->textFormat();
    s.modality = box->windowModality();
    s.owner_active_window = box->parentWidget() != nullptr;
    seen.push_back(s);
    answer_(box);
  }

  std::vector<SeenBox> own_;
  Answer answer_;
  QTimer timer_;
  std::vector<QPointer<QMessageBox>> answered_;  // up now, and answered
};

// Spins the event loop until done() holds, for at most timeout_ms. (QTest::qWaitFor, which
// processes events in single passes, was seen to miss the window's re-activation after a box.)
template <class Done>
bool WaitUntil(Done done, int timeout_ms = 2000) {
  for (int waited = 0; !done(); waited += 10) {
    if (waited >= timeout_ms) return false;
    QTest::qWait(10);
  }
  return true;
}
