#include <gtest/gtest.h>
#include <QApplication>
#include <chrono>

#include "ModalWatchdog.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  // Long enough for any test's own quick closers, short against the test time limit.
  new ModalWatchdog(std::chrono::seconds(5), &app);
  return RUN_ALL_TESTS();
}
