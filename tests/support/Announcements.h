// Records, while it lives, every announcement that reaches assistive technology: a notification
// shown, with the window it belongs to, its text and its accessibility id. Qt hands its events
// to this recorder in place of assistive technology, once accessibility is on, which the
// offscreen platform never turns it by itself (Qt's private platform interface does). Link
// Qt6::GuiPrivate.
#pragma once

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <QAccessible>
#include <QObject>
#include <QString>
#include <vector>

namespace bmi::test {

struct Announcement {
  QObject* window = nullptr;
  QString text;
  QAccessible::Id id = 0;
  friend bool operator==(const Announcement& a, const Announcement& b) {
    return a.window == b.window && a.text == b.text;  // the id is not known beforehand
  }
};

class Announcements {
 public:
  Announcements() {
    seen_ = &seen;
    previous_ = QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
      QAccessibleInterface* shown = event->accessibleInterface();
      if (seen_ == nullptr || event->type() != QAccessible::ObjectShow || shown == nullptr ||
          shown->role() != QAccessible::Notification)
        return;
      QAccessibleInterface* parent = shown->parent();
      seen_->push_back({parent ? parent->object() : nullptr, shown->text(QAccessible::Name),
                        QAccessible::uniqueId(shown)});
    });
    Platform()->setActive(true);
  }
  ~Announcements() {
    Platform()->setActive(false);
    QAccessible::installUpdateHandler(previous_);
    seen_ = nullptr;
  }
  Announcements(const Announcements&) = delete;
  Announcements& operator=(const Announcements&) = delete;

  std::vector<Announcement> seen;

 private:
  static QPlatformAccessibility* Platform() {
    return QGuiApplicationPrivate::platformIntegration()->accessibility();
  }

  static inline std::vector<Announcement>* seen_ = nullptr;
  QAccessible::UpdateHandler previous_ = nullptr;
};

}  // namespace bmi::test
