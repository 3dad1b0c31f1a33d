#include "desktop/Announcement.h"

#include <QAccessible>
#include <QApplication>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "desktop/QtFeatures.h"

#if !BMI_QT_ANNOUNCES
#include <QAccessibleObject>
#include <utility>
#endif

namespace desktop {

namespace {

#if BMI_QT_ANNOUNCES

// Makes the announcement and returns the object that holds it, if any. Here Qt's own, from the
// window: nothing comes up, so nothing has to outlive it.
QObject* Show(QWidget* window, const QString& text) {
  QAccessibleAnnouncementEvent announcement(window, text);
  QAccessible::updateAccessibility(&announcement);
  return nullptr;
}

#else

constexpr const char* kObjectName = "desktop::Announce";

// The text, as a label: Orca 43 takes the braille line of a notification from the labels inside
// it that no control names and that the notification's own name does not already hold.
class AnnouncedTextAccessible : public QAccessibleObject {
 public:
  AnnouncedTextAccessible(QObject* object, QString text)
      : QAccessibleObject(object), text_(std::move(text)) {}

  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(object()->parent());
  }
  QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? text_ : QString();
  }
  QAccessible::Role role() const override { return QAccessible::StaticText; }
  QAccessible::State state() const override { return {}; }

 private:
  QString text_;
};

// A notification that only assistive technology knows of, holding the label. Its parent is the
// window, but the window does not list it among its children, so that a screen reader's review
// of the window never meets it; the event that it came up is all that reaches it.
class AnnouncementAccessible : public QAccessibleObject {
 public:
  AnnouncementAccessible(QObject* object, QWidget* window, QObject* label)
      : QAccessibleObject(object), window_(window), label_(label) {}

  QAccessibleInterface* parent() const override {
    return window_ ? QAccessible::queryAccessibleInterface(window_) : nullptr;
  }
  QAccessibleInterface* child(int index) const override {
    return index == 0 && label_ ? QAccessible::queryAccessibleInterface(label_) : nullptr;
  }
  int childCount() const override { return label_ ? 1 : 0; }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return label_ && child != nullptr && child->object() == label_ ? 0 : -1;
  }
  QString text(QAccessible::Text /*t*/) const override { return QString(); }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override { return {}; }

 private:
  QPointer<QWidget> window_;
  QPointer<QObject> label_;
};

// Makes the announcement and returns the object that holds it. Here a notification comes up with
// its label, each an object of its own, since a screen reader keeps what it learnt of an object,
// such as its name.
QObject* Show(QWidget* window, const QString& text) {
  auto* notification = new QObject(window);
  notification->setObjectName(kObjectName);
  auto* label = new QObject(notification);
  // Qt's accessibility cache owns the interfaces and deletes each with its object.
  QAccessible::registerAccessibleInterface(new AnnouncedTextAccessible(label, text));
  auto* accessible = new AnnouncementAccessible(notification, window, label);
  QAccessible::registerAccessibleInterface(accessible);
  QAccessibleEvent shown(accessible, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
  return notification;
}

#endif

// Joins the calls of a moment into one announcement and keeps what holds the two made last. One
// for the application, which owns it.
class Announcer : public QObject {
 public:
  explicit Announcer(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
      if (!window_) return;  // closed in the moment
      delete before_last_;
      before_last_ = last_;
      last_ = Show(window_, text_);
    });
  }

  void Schedule(QWidget* window, const QString& text) {
    window_ = window;
    text_ = text;
    timer_.start(kAnnouncementMoment);
  }

 private:
  QTimer timer_;
  QPointer<QWidget> window_;
  QString text_;
  QPointer<QObject> last_;
  QPointer<QObject> before_last_;
};

}  // namespace

void Announce(const QString& text) {
  QWidget* window = QApplication::activeWindow();
  if (window == nullptr || text.isEmpty()) return;
  static QPointer<Announcer> announcer;
  if (!announcer) announcer = new Announcer(qApp);
  announcer->Schedule(window, text);
}

}  // namespace desktop
