// Records, while it lives, every announcement that reaches assistive technology, made either way
// (desktop/Announcement.h): Qt's own announcement, with the window it is of and its text; or a
// notification shown, with the window it belongs to, the text of the labels inside it (what a
// screen reader reads and brailles of it), its own name and its accessibility id. Qt hands its
// events to this recorder in place of assistive technology, once accessibility is on, which the
// offscreen platform never turns it by itself (Qt's private platform interface does). Link
// Qt6::GuiPrivate.
#pragma once

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <QAccessible>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTest>
#include <cstddef>
#include <vector>

#include "desktop/QtFeatures.h"

namespace bmi::test {

struct Announcement {
  QObject* window = nullptr;
  QString text;
  QString name;
  QAccessible::Id id = 0;  // a notification's; 0 for Qt's own announcement
  // Whether it was a notification shown; the way this Qt is to take, unless told.
  bool shown = !BMI_QT_ANNOUNCES;
  friend bool operator==(const Announcement& a, const Announcement& b) {
    // the id is not known beforehand
    return a.window == b.window && a.text == b.text && a.name == b.name && a.shown == b.shown;
  }
};

class Announcements {
 public:
  Announcements() {
    seen_ = &seen;
    previous_ = QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
      if (seen_ == nullptr) return;
#if BMI_QT_ANNOUNCES
      if (event->type() == QAccessible::Announcement) {
        const auto* announcement = static_cast<QAccessibleAnnouncementEvent*>(event);
        seen_->push_back({announcement->object(), announcement->message(), {}, 0, false});
        return;
      }
#endif
      QAccessibleInterface* shown = event->accessibleInterface();
      if (event->type() != QAccessible::ObjectShow || shown == nullptr ||
          shown->role() != QAccessible::Notification)
        return;
      QAccessibleInterface* parent = shown->parent();
      QStringList labels;
      for (int i = 0; i < shown->childCount(); ++i)
        if (QAccessibleInterface* child = shown->child(i);
            child != nullptr && child->role() == QAccessible::StaticText)
          labels.push_back(child->text(QAccessible::Name));
      seen_->push_back({parent ? parent->object() : nullptr, labels.join(u' '),
                        shown->text(QAccessible::Name), QAccessible::uniqueId(shown), true});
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

  // Waits, running the event loop, until count announcements have been seen (an announcement
  // comes a moment after its call); false if they do not come within seconds.
  bool Await(std::size_t count, int seconds = 10) {
    return QTest::qWaitFor([&] { return seen.size() >= count; }, seconds * 1000);
  }

 private:
  static QPlatformAccessibility* Platform() {
    return QGuiApplicationPrivate::platformIntegration()->accessibility();
  }

  static inline std::vector<Announcement>* seen_ = nullptr;
  QAccessible::UpdateHandler previous_ = nullptr;
};

}  // namespace bmi::test
