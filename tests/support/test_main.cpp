#include <gtest/gtest.h>
#include <QApplication>
#include <chrono>

#include "ModalWatchdog.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // No test may reach a real printer, whatever this machine has set up: the
  // print system is sent to a server socket that cannot exist (nothing lives
  // under /dev/null), so it offers no printer and no default one. Set before
  // anything asks for printers, and for every way a test program is started.
  qputenv("CUPS_SERVER", "/dev/null/no-cups-for-tests.sock");
  qunsetenv("PRINTER");
  qunsetenv("LPDEST");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  // Long enough for any test's own quick closers, short against the test time limit.
  new ModalWatchdog(std::chrono::seconds(5), &app);
  return RUN_ALL_TESTS();
}
