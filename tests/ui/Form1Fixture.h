// A fresh Form1 for each test, with the errors that leave its handlers collected instead of
// shown, and a few helpers to drive it by keyboard and mouse.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <string>
#include <vector>

#include "tests/support/ErrorCollector.h"
#include "ui/Unit1.h"

class Form1Test : public testing::Test {
 protected:
  void SetUp() override {
    Form1 = new TForm1();
    form = Form1;
  }

  void TearDown() override {
    delete Form1;
    Form1 = nullptr;
  }

  // Shows the window and waits until it is active, as the application does at start.
  void ShowActive() {
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  }

  // A key press and release where the keyboard goes: the focused control, or the window.
  static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    if (!target) target = QApplication::activeWindow();
    QTest::keyClick(target, key, modifiers);
  }

  static QWidget* Focus() { return QApplication::focusWidget(); }

  TForm1* form = nullptr;

 private:
  bmi::test::ErrorCollector errors_;

 protected:
  std::vector<std::string>& reported = errors_.reported;
};
