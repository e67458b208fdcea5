// The test main's guard against dialogs that nobody answers.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <chrono>

#include "support/DialogDriver.h"
#include "support/ModalWatchdog.h"

namespace {

using namespace std::chrono_literals;

// A modal box with a text and a "Close" button that accepts it.
class Box : public QDialog {
 public:
  explicit Box(const QString& text) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(text, this));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    layout->addWidget(close);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
  }
};

class Watchdog : public testing::Test {
 protected:
  Watchdog() : dog(QApplication::instance()->findChild<ModalWatchdog*>()) {
    if (dog) {
      saved = dog->grace();
      // Short, so the test does not wait out the real grace time.
      dog->setGrace(GRACE);
    }
  }
  ~Watchdog() override {
    if (dog) dog->setGrace(saved);
  }

  static constexpr std::chrono::milliseconds GRACE = 300ms;
  ModalWatchdog* dog;
  std::chrono::milliseconds saved{};
};

TEST_F(Watchdog, TheTestMainKeepsOneWithAGraceOfSomeSeconds) {
  ASSERT_NE(dog, nullptr);
  EXPECT_GE(saved, 2s);
  EXPECT_LE(saved, 10s);
}

TEST_F(Watchdog, AnUnansweredDialogFailsTheTestNamingItsTextsAndIsClosed) {
  ASSERT_NE(dog, nullptr);
  Box box(QStringLiteral("Nobody answers this"));
  box.setWindowTitle(QStringLiteral("Forgotten"));
  int result = -1;
  EXPECT_NONFATAL_FAILURE(result = box.exec(), "labels [Nobody answers this], buttons [Close]");
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_FALSE(box.isVisible());

  // The same box opened again is watched afresh.
  EXPECT_NONFATAL_FAILURE(result = box.exec(), "title \"Forgotten\"");
  EXPECT_FALSE(box.isVisible());
}

TEST_F(Watchdog, LeavesDialogsThatTheDriversHandleAloneHoweverLongTheyTake) {
  ASSERT_NE(dog, nullptr);
  {
    Box box(QStringLiteral("Driven slowly"));
    DialogDriver::onNextModal([](QDialog& dialog) {
      QTest::qWait(static_cast<int>(3 * GRACE.count()));
      DialogDriver::click(dialog, "Close");
    });
    EXPECT_EQ(box.exec(), QDialog::Accepted);
  }
  {
    // A box opened while the driver handles another one is not the driver's.
    Box outer(QStringLiteral("Outer"));
    Box inner(QStringLiteral("Inner"));
    DialogDriver::onNextModal([&inner](QDialog& dialog) {
      EXPECT_NONFATAL_FAILURE(inner.exec(), "labels [Inner]");
      DialogDriver::click(dialog, "Close");
    });
    EXPECT_EQ(outer.exec(), QDialog::Accepted);
  }
  {
    int shown = 0;
    ModalWatcher watcher([&shown] {
      ++shown;
      QTest::qWait(static_cast<int>(3 * GRACE.count()));
    });
    Box box(QStringLiteral("Watched"));
    EXPECT_EQ(box.exec(), QDialog::Accepted);
    EXPECT_EQ(shown, 1);
  }
}

}  // namespace
