// Answers the modal boxes that come up while a test runs, as a user would, and notes what each
// one showed. Polls QApplication::activeModalWidget() from a timer, which also fires inside the
// box's own loop.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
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

 private:
  void Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || box == last_ || !box->isVisible()) return;
    last_ = box;
    SeenBox s;
    s.caption = box->windowTitle();
    s.text = box->text();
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
  QPointer<QMessageBox> last_;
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
