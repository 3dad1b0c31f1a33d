// Announce: an announcement of the active window, Qt's own where Qt makes them, else a
// notification for assistive technology alone holding the text as a label; calls within a moment
// are one announcement; the focus, the window's controls and what a screen reader finds in the
// window stay as they are.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "desktop/Announcement.h"
#include "desktop/QtFeatures.h"
#include "tests/support/Announcements.h"

namespace {

using bmi::test::Announcement;

class AnnounceTest : public testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(button);
    layout->addWidget(box);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    button->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), button);
  }

  // The roles of the window's children as assistive technology lists them.
  std::vector<QAccessible::Role> ChildRoles() {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&window);
    std::vector<QAccessible::Role> roles;
    for (int i = 0; i < accessible->childCount(); ++i)
      roles.push_back(accessible->child(i)->role());
    return roles;
  }

  QWidget window;
  QPushButton* button = new QPushButton("press", &window);
  QLineEdit* box = new QLineEdit("box", &window);
};

TEST_F(AnnounceTest, an_announcement_of_the_window_holds_the_text_and_nothing_changes) {
  bmi::test::Announcements announced;
  const std::vector<QAccessible::Role> roles = ChildRoles();
  const QList<QWidget*> widgets = window.findChildren<QWidget*>();
  const QList<QObject*> objects = window.findChildren<QObject*>();
  const QString text = "BMI= 22.8571428571429 評語: 您的體重屬於正常";
  desktop::Announce(text);
  ASSERT_TRUE(announced.Await(1));
  // Made the way this Qt is to take (the recorder's default); a notification has no name of its
  // own, which would keep Orca from brailling the label that holds the text.
  EXPECT_EQ(announced.seen, (std::vector<Announcement>{{&window, text, ""}}));
#if BMI_QT_ANNOUNCES
  EXPECT_EQ(window.findChildren<QObject*>(), objects);  // nothing comes up
#else
  QAccessibleInterface* notification = QAccessible::accessibleInterface(announced.seen[0].id);
  ASSERT_NE(notification, nullptr);
  ASSERT_EQ(notification->childCount(), 1);
  QAccessibleInterface* label = notification->child(0);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->role(), QAccessible::StaticText);
  EXPECT_EQ(label->text(QAccessible::Name), text);
  EXPECT_FALSE(label->state().invisible);  // showing, which Orca asks of a label it brailles
  EXPECT_EQ(label->parent()->object(), notification->object());
  EXPECT_EQ(notification->indexOfChild(label), 0);
  EXPECT_EQ(notification->parent()->object(), &window);
#endif
  EXPECT_EQ(QApplication::focusWidget(), button);
  EXPECT_EQ(window.findChildren<QWidget*>(), widgets);
  EXPECT_EQ(ChildRoles(), roles);  // a review of the window never meets it
  EXPECT_EQ(button->text(), "press");
  EXPECT_EQ(box->text(), "box");
}

TEST_F(AnnounceTest, calls_within_a_moment_are_one_announcement_of_the_newest_text) {
  bmi::test::Announcements announced;
  desktop::Announce("13.8888888888889 您的體重過瘦");
  desktop::Announce("22.8571428571429 您的體重屬於正常");
  ASSERT_TRUE(announced.Await(1));
  // A later call is an announcement of its own: had the first call made one, it would be here.
  desktop::Announce("22.8571428571429 您的體重屬於正常");
  ASSERT_TRUE(announced.Await(2));
  EXPECT_EQ(announced.seen,
            (std::vector<Announcement>{{&window, "22.8571428571429 您的體重屬於正常", ""},
                                       {&window, "22.8571428571429 您的體重屬於正常", ""}}));
}

#if !BMI_QT_ANNOUNCES
TEST_F(AnnounceTest, each_announcement_is_an_object_of_its_own_and_lasts_until_the_second_after) {
  bmi::test::Announcements announced;
  for (const char* text : {"1", "2", "3"}) {
    desktop::Announce(text);
    ASSERT_TRUE(announced.Await(announced.seen.size() + 1)) << text;
  }
  EXPECT_NE(announced.seen[0].id, announced.seen[1].id);
  EXPECT_NE(announced.seen[1].id, announced.seen[2].id);
  EXPECT_EQ(QAccessible::accessibleInterface(announced.seen[0].id), nullptr);
  for (const std::size_t k : {1u, 2u}) {
    QAccessibleInterface* notification = QAccessible::accessibleInterface(announced.seen[k].id);
    ASSERT_NE(notification, nullptr) << k;
    ASSERT_NE(notification->child(0), nullptr) << k;
    EXPECT_EQ(notification->child(0)->text(QAccessible::Name), announced.seen[k].text);
  }
}
#endif

TEST_F(AnnounceTest, without_text_or_without_an_active_window_nothing_is_announced) {
  bmi::test::Announcements announced;
  // Each call that should do nothing follows one that does: had it done something, the newest
  // text would be its own.
  desktop::Announce("22.8571428571429");
  desktop::Announce("");
  window.hide();
  ASSERT_EQ(QApplication::activeWindow(), nullptr);
  desktop::Announce("13.8888888888889");
  ASSERT_TRUE(announced.Await(1));
  EXPECT_EQ(announced.seen, (std::vector<Announcement>{{&window, "22.8571428571429", ""}}));
}

}  // namespace
