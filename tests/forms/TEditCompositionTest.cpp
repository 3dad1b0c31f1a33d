// A composition still open in an edit box as the focus leaves lands in the box as text, on the
// offscreen platform, where no input method ends it (as ibus's Qt module on Qt 6.8 does not: it
// clears it; tests/app/wayland_input_method_test.sh types it with the real ibus).
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QWidget>
#include <functional>

#include "forms/TEdit.h"

namespace forms {
namespace {

class TEditCompositionTest : public ::testing::Test {
 protected:
  TEditCompositionTest() {
    first->setGeometry(10, 10, 120, 21);
    second->setGeometry(10, 40, 120, 21);
    form.show();
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    first->setFocus(Qt::OtherFocusReason);
    first->clear();
  }
  ~TEditCompositionTest() override { TEdit::SetCommitsComposition(true); }

  // As an input method shows text being composed: in the box, underlined, not yet its text.
  void Compose(const QString& text) {
    QInputMethodEvent compose(text, {QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, 0,
                                                                  int(text.size()), {})});
    QApplication::sendEvent(first, &compose);
  }

  QWidget form;
  TEdit* first = new TEdit(&form);
  TEdit* second = new TEdit(&form);
};

TEST_F(TEditCompositionTest, lands_in_the_box_however_the_focus_leaves_it) {
  const std::pair<const char*, std::function<void(TEdit*, TEdit*)>> ways[] = {
      {"Tab", [](TEdit* from, TEdit*) { QTest::keyClick(from, Qt::Key_Tab); }},
      {"Shift+Tab", [](TEdit* from, TEdit*) { QTest::keyClick(from, Qt::Key_Backtab); }},
      {"a click", [](TEdit*, TEdit* to) { to->setFocus(Qt::MouseFocusReason); }},
      {"another window", [](TEdit* from, TEdit*) { from->clearFocus(); }},
  };
  for (const auto& [how, leave] : ways) {
    first->setFocus(Qt::OtherFocusReason);
    first->clear();
    Compose(QStringLiteral("中"));
    ASSERT_EQ(first->text(), QString()) << how;  // still being composed
    leave(first, second);
    EXPECT_FALSE(first->hasFocus()) << how;
    EXPECT_EQ(first->text(), QStringLiteral("中")) << how;
  }
}

TEST_F(TEditCompositionTest, lands_once_and_nothing_the_user_cleared_comes_back) {
  Compose(QStringLiteral("中"));
  QInputMethodEvent done;  // the input method commits it itself
  done.setCommitString(QStringLiteral("中"));
  QApplication::sendEvent(first, &done);
  Compose(QStringLiteral("ㄨ"));
  Compose(QString());  // the user takes the composition back (Escape, Backspace)
  QTest::keyClick(first, Qt::Key_Tab);
  EXPECT_TRUE(second->hasFocus());
  EXPECT_EQ(first->text(), QStringLiteral("中"));
}

TEST_F(TEditCompositionTest, is_left_to_the_compositor_where_it_keeps_it) {
  TEdit::SetCommitsComposition(false);
  Compose(QStringLiteral("中"));
  QTest::keyClick(first, Qt::Key_Tab);
  EXPECT_TRUE(second->hasFocus());
  EXPECT_EQ(first->text(), QString());
}

}  // namespace
}  // namespace forms
