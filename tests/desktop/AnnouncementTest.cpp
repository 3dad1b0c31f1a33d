// Announce: a notification for assistive technology alone, of the active window, with the text;
// the focus, the window's controls and what a screen reader finds in the window stay as they are.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "desktop/Announcement.h"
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

TEST_F(AnnounceTest, a_notification_of_the_window_carries_the_text_and_nothing_else_changes) {
  bmi::test::Announcements announced;
  const std::vector<QAccessible::Role> roles = ChildRoles();
  const QList<QWidget*> widgets = window.findChildren<QWidget*>();
  desktop::Announce("22.8571428571429 您的體重屬於正常");
  EXPECT_EQ(announced.seen,
            (std::vector<Announcement>{{&window, "22.8571428571429 您的體重屬於正常"}}));
  EXPECT_EQ(QApplication::focusWidget(), button);
  EXPECT_EQ(window.findChildren<QWidget*>(), widgets);
  EXPECT_EQ(ChildRoles(), roles);  // a review of the window never meets it
  EXPECT_EQ(button->text(), "press");
  EXPECT_EQ(box->text(), "box");
}

TEST_F(AnnounceTest, each_announcement_is_an_object_of_its_own_and_the_one_before_goes) {
  bmi::test::Announcements announced;
  desktop::Announce("13.8888888888889 您的體重過瘦");
  desktop::Announce("13.8888888888889 您的體重過瘦");
  ASSERT_EQ(announced.seen.size(), 2u);
  EXPECT_EQ(announced.seen[1].text, "13.8888888888889 您的體重過瘦");
  EXPECT_NE(announced.seen[0].id, announced.seen[1].id);
  EXPECT_EQ(QAccessible::accessibleInterface(announced.seen[0].id), nullptr);
  ASSERT_NE(QAccessible::accessibleInterface(announced.seen[1].id), nullptr);
  EXPECT_EQ(QAccessible::accessibleInterface(announced.seen[1].id)->text(QAccessible::Name),
            "13.8888888888889 您的體重過瘦");
}

TEST_F(AnnounceTest, without_text_or_without_an_active_window_nothing_is_announced) {
  bmi::test::Announcements announced;
  desktop::Announce("");
  window.hide();
  ASSERT_EQ(QApplication::activeWindow(), nullptr);
  desktop::Announce("22.8571428571429");
  EXPECT_TRUE(announced.seen.empty());
}

}  // namespace
