#pragma once

#include <QString>

#include "TempWorkDir.h"
#include "TestServer.h"
#include "util/FileDownload.h"

// A test in a temporary folder whose game talks to the test web server, which
// knows one account.
class OnlineTest : public InTempDir {
 protected:
  static inline const QString kUser = QStringLiteral("player@example.com");
  static inline const QString kPassword = QStringLiteral("s3cret pass");

  // The game reads its site and key once per process: point them at the
  // server before any test runs.
  static void SetUpTestSuite() { TestServer::forGame(); }

  void SetUp() override {
    server.reset();
    server.addAccount(kUser, kPassword);
    FileDownload::clearErrors();
  }

  TestServer& server = TestServer::forGame();
};
