#include "desktop/Announcement.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QApplication>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <utility>

namespace desktop {

namespace {

constexpr const char* kObjectName = "desktop::Announce";

// A notification that only assistive technology knows of. Its parent is the window, but the
// window does not list it among its children, so that a screen reader's review of the window
// never meets it; the event that it came up is all that reaches it.
class AnnouncementAccessible : public QAccessibleObject {
 public:
  AnnouncementAccessible(QObject* object, QWidget* window, QString text)
      : QAccessibleObject(object), window_(window), text_(std::move(text)) {}

  QAccessibleInterface* parent() const override {
    return window_ ? QAccessible::queryAccessibleInterface(window_) : nullptr;
  }
  QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? text_ : QString();
  }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override { return {}; }

 private:
  QPointer<QWidget> window_;
  QString text_;
};

}  // namespace

void Announce(const QString& text) {
  QWidget* window = QApplication::activeWindow();
  if (window == nullptr || text.isEmpty()) return;
  // A screen reader keeps what it learnt of an object, such as its name, so each announcement
  // is an object of its own. The one before has been spoken by now, or been overtaken.
  delete window->findChild<QObject*>(kObjectName, Qt::FindDirectChildrenOnly);
  auto* object = new QObject(window);
  object->setObjectName(kObjectName);
  // Qt's accessibility cache owns the interface and deletes it with the object.
  auto* accessible = new AnnouncementAccessible(object, window, text);
  QAccessible::registerAccessibleInterface(accessible);
  QAccessibleEvent shown(accessible, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

}  // namespace desktop
