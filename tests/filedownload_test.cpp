/*
 * Sends requests through FileDownload to a server run by the test and checks both ends: what the
 * caller gets back and what the server recorded. A string download returns the body or
 * std::nullopt and may leave a reason in the static errorMessage; a file download writes to a path
 * instead. The timeouts are static as well, so the fixture puts them back after each test.
 * Recorded requests add up within a test, so a count at the end shows which calls never reached
 * the server.
 */
#include <gtest/gtest.h>

#include <httplib.h>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <thread>

#include "support/TempWorkDir.h"
#include "support/TestServer.h"
#include "util/FileDownload.h"

namespace {

using Reply = TestServer::Reply;
using Table = FileDownload::QueryTable;

class FileDownloadTest : public InTempDir {
 protected:
  // Shorter limits set by one test would otherwise stay in force for the tests after it in the
  // same process. GoogleTest runs this even after a failed ASSERT.
  void TearDown() override {
    FileDownload::setTimeouts(FileDownload::CONNECT_TIMEOUT, FileDownload::REQUEST_TIMEOUT);
  }

  QString at(const QString& path) const { return server.site() + path; }

  // GoogleTest builds a new fixture for each test, so the list of requests starts empty every
  // time.
  TestServer server;
};

TEST(QueryString, EncodesValuesAsUtf8FormData) {
  const QString base = QStringLiteral("http://h/p/");
  struct Case {
    QString url;
    Table table;
    QString expected;
  };
  // Each pair ends in "&", the last one too, and pairs keep the order of the table (b before a).
  // An address that already has a "?" is continued with "&". In "a&b=c+d e" the "&", "=" and "+"
  // become %26, %3D and %2B, and only then can a space be written as a bare "+".
  const Case cases[] = {
      {base, {}, base},
      {base, {{"k", "v"}}, base + "?k=v&"},
      {base + "?x=1", {{"k", "v"}}, base + "?x=1&k=v&"},
      {base, {{"b", "2"}, {"a", "1"}}, base + "?b=2&a=1&"},
      {base, {{"k", "a&b=c+d e"}}, base + "?k=a%26b%3Dc%2Bd+e&"},
      {base, {{"k", QString::fromUtf8("1+1 \u00e9")}}, base + "?k=1%2B1+%C3%A9&"},
      {base, {{"k", "azAZ09-_.*"}}, base + "?k=azAZ09-_.*&"},
      {base, {{"k", "~/?%#|"}}, base + "?k=%7E%2F%3F%25%23%7C&"},
      {base, {{"k", QString::fromUtf8("\u20ac")}}, base + "?k=%E2%82%AC&"},
      {base, {{"k", ""}}, base + "?k=&"},
      {base, {{"game_level", "2"}}, base + "?game_level=2&"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FileDownload::setQueryString(c.url, c.table), c.expected) << c.expected.toStdString();
}

TEST_F(FileDownloadTest, TheEncodedQueryReachesTheServerIntact) {
  server.answer(Reply::text("fine"));
  // Left unencoded, the "+" would be read as a space and "&x=y" as a second parameter, which is
  // why the server must not see an "x".
  const QString tricky = QString::fromUtf8("1+1 \u00e9&x=y");
  EXPECT_EQ(FileDownload::downloadString(at("/challenge/"), {{"uniqueid", tricky}, {"game_level", "1"}}),
            "fine");
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/challenge/");
  EXPECT_EQ(requests[0].target, "/challenge/?uniqueid=1%2B1+%C3%A9%26x%3Dy&game_level=1&");
  EXPECT_EQ(requests[0].param("uniqueid"), tricky);
  EXPECT_EQ(requests[0].param("game_level"), "1");
  EXPECT_FALSE(requests[0].has("x"));
}

TEST_F(FileDownloadTest, ReturnsTheBodyOrNothingByOutcome) {
  QString longBody;
  for (int i = 0; longBody.toUtf8().size() < 5000; ++i)
    longBody += QString::fromUtf8("line %1 \u00e9\u20ac\n").arg(i);
  struct Case {
    Reply reply;
    // An empty body is a success and differs from std::nullopt, which stands for a failed request.
    std::optional<QString> body;
    const char* messageHolds;  // nullptr: errorMessage stays absent
  };
  const Case cases[] = {
      {Reply::text("hello"), QStringLiteral("hello"), nullptr},
      {Reply::text(""), QString(), nullptr},
      {Reply::text(longBody.toStdString()), longBody, nullptr},
      {Reply::text("not here", 404), std::nullopt, "404"},
      {Reply::text("broken", 500), std::nullopt, "500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply.status);
    server.answer(c.reply);
    const std::optional<QString> body = FileDownload::downloadString(at("/x/"), {});
    EXPECT_EQ(body, c.body);
    if (c.messageHolds) {
      ASSERT_TRUE(FileDownload::errorMessage.has_value());
      EXPECT_TRUE(FileDownload::errorMessage->contains(c.messageHolds))
          << FileDownload::errorMessage->toStdString();
    } else {
      EXPECT_FALSE(FileDownload::errorMessage.has_value());
    }
  }
}

TEST_F(FileDownloadTest, ErrorMessageDescribesOnlyTheLastCall) {
  EXPECT_EQ(FileDownload::downloadString(TestServer::unreachableSite() + "/x/", {{"k", "v"}}), std::nullopt);
  ASSERT_TRUE(FileDownload::errorMessage.has_value());
  EXPECT_FALSE(FileDownload::errorMessage->isEmpty());

  server.answer(Reply::text("back"));
  EXPECT_EQ(FileDownload::downloadString(at("/x/"), {}), "back");
  EXPECT_FALSE(FileDownload::errorMessage.has_value());

  // Fails once more to set a message, so that its absence after the next call proves that call
  // cleared it.
  EXPECT_EQ(FileDownload::downloadString(TestServer::unreachableSite(), {}), std::nullopt);
  ASSERT_TRUE(FileDownload::errorMessage.has_value());
  // Not an address at all: nothing is sent, and no message is left behind.
  EXPECT_EQ(FileDownload::downloadString(QStringLiteral("no address"), {{"k", "v"}}), std::nullopt);
  EXPECT_FALSE(FileDownload::errorMessage.has_value());

  FileDownload::errorMessage = QStringLiteral("stale");
  FileDownload::clearErrors();
  EXPECT_FALSE(FileDownload::errorMessage.has_value());
  // Only the "back" reply was asked of this server; the unreachable site and the malformed address
  // add nothing to the count.
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(FileDownloadTest, TakesAnAddressObjectToo) {
  server.answer(Reply::text("object"));
  EXPECT_EQ(FileDownload::downloadString(QUrl(at("/u/?a=b"))), "object");
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].param("a"), "b");
  // An empty or a relative address gives std::nullopt before anything is sent, as the unchanged
  // count below shows.
  EXPECT_EQ(FileDownload::downloadString(QUrl()), std::nullopt);
  EXPECT_EQ(FileDownload::downloadString(QUrl(QStringLiteral("relative/path"))), std::nullopt);
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(FileDownloadTest, AReplySlowerThanTheTimeOutFails) {
  // The connection limit stays generous at 2000 ms, so it is the 150 ms limit on the whole request
  // that runs out.
  FileDownload::setTimeouts(std::chrono::milliseconds(2000), std::chrono::milliseconds(150));
  server.answer(Reply::held("late"));
  EXPECT_EQ(FileDownload::downloadString(at("/slow/"), {}), std::nullopt);
  ASSERT_TRUE(FileDownload::errorMessage.has_value());
  EXPECT_TRUE(FileDownload::errorMessage->contains("timed out", Qt::CaseInsensitive))
      << FileDownload::errorMessage->toStdString();
}

// A request blocks the whole window, so how long it may take is a promise to
// the player, made in the README.
TEST(RequestLimits, AreTheOnesTheReadmeGives) {
  QFile readme(QStringLiteral(PIPWICK_SOURCE_DIR "/README.md"));
  ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
  // The pattern accepts a line break only before "in all"; the other gaps must be single spaces.
  // Rewording or rewrapping that README sentence fails the match below, even with the numbers
  // unchanged.
  const QRegularExpressionMatch promise =
      QRegularExpression(QStringLiteral("time out after (\\d+) seconds without a connection and (\\d+) "
                                        "seconds\\s+in all"))
          .match(QString::fromUtf8(readme.readAll()));
  ASSERT_TRUE(promise.hasMatch());
  EXPECT_EQ(FileDownload::CONNECT_TIMEOUT, std::chrono::seconds(promise.captured(1).toInt()));
  EXPECT_EQ(FileDownload::REQUEST_TIMEOUT, std::chrono::seconds(promise.captured(2).toInt()));
}

TEST_F(FileDownloadTest, FollowsRedirectsOnlyToWebAddresses) {
  server.answer([this](const TestServer::Request& request) {
    if (request.path == "/moved/") return Reply::redirectTo(at("/here/").toStdString());
    if (request.path == "/to-file/") return Reply::redirectTo("file:///etc/hostname");
    return Reply::text("arrived");
  });
  EXPECT_EQ(FileDownload::downloadString(at("/moved/"), {}), "arrived");
  EXPECT_EQ(FileDownload::downloadString(at("/to-file/"), {}), std::nullopt);
  EXPECT_TRUE(FileDownload::errorMessage.has_value());
  // A file address given directly is refused like one reached by redirect. Unlike "no address", it
  // leaves a message.
  EXPECT_EQ(FileDownload::downloadString(QStringLiteral("file:///etc/hostname"), {}), std::nullopt);
  EXPECT_TRUE(FileDownload::errorMessage.has_value());
}

TEST_F(FileDownloadTest, RefusesAServerWhoseCertificateNobodySigned) {
  const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
  if (openssl.isEmpty()) GTEST_SKIP() << "openssl is needed to make a certificate";
  QTemporaryDir keys;
  const QString cert = keys.filePath("cert.pem");
  const QString key = keys.filePath("key.pem");
  QProcess make;
  make.start(openssl, {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                       "-keyout", key, "-out", cert, "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                       "subjectAltName=IP:127.0.0.1"});
  ASSERT_TRUE(make.waitForFinished());
  ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();

  httplib::SSLServer tls(cert.toLocal8Bit().constData(), key.toLocal8Bit().constData());
  ASSERT_TRUE(tls.is_valid());
  tls.Get("/",
          [](const httplib::Request&, httplib::Response& out) { out.set_content("secret", "text/plain"); });
  const int port = tls.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  // Listening blocks, so it gets a thread of its own, and the port is bound beforehand so that it
  // is known here. No ASSERT may return between this line and join(): destroying a thread that is
  // still joinable ends the whole test program.
  std::thread loop([&tls] { tls.listen_after_bind(); });
  while (!tls.is_running()) std::this_thread::yield();

  const std::optional<QString> body =
      FileDownload::downloadString(QStringLiteral("https://127.0.0.1:%1/").arg(port), {});
  tls.stop();
  loop.join();
  EXPECT_EQ(body, std::nullopt);
  ASSERT_TRUE(FileDownload::errorMessage.has_value());
  EXPECT_TRUE(FileDownload::errorMessage->contains("certificate", Qt::CaseInsensitive))
      << FileDownload::errorMessage->toStdString();
}

TEST_F(FileDownloadTest, DownloadFileWritesTheBody) {
  server.answer(Reply::text(std::string(3000, 'b')));
  // Older contents show that the file is replaced and not appended to.
  work.write("games/currentAd", "old contents that must go");
  FileDownload::downloadFile(at("/embedads/"), "games/currentAd", {{"k", "v"}});
  EXPECT_EQ(work.read("games/currentAd"), QByteArray(3000, 'b'));
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].target, "/embedads/?k=v&");
}

TEST_F(FileDownloadTest, DownloadFileFailuresLeaveTheFileAsTheyFoundIt) {
  // The file is made before connecting, so a failed request leaves it empty.
  server.answer(Reply::text("gone", 404));
  FileDownload::downloadFile(at("/embedads/"), "games/a", {});
  EXPECT_TRUE(QFile::exists("games/a"));
  EXPECT_EQ(work.read("games/a"), QByteArray());
  // The same 404 that sets a message in downloadString leaves none here, so a caller cannot learn
  // of the failure from errorMessage.
  EXPECT_FALSE(FileDownload::errorMessage.has_value());

  FileDownload::downloadFile(TestServer::unreachableSite(), "games/b", {});
  EXPECT_TRUE(QFile::exists("games/b"));
  EXPECT_FALSE(FileDownload::errorMessage.has_value());

  // No address: the file is not touched.
  work.write("games/c", "keep");
  // The address is checked before the file is opened: "games/c" keeps its contents and "games/d"
  // is never made.
  FileDownload::downloadFile(QStringLiteral("no address"), "games/c", {});
  EXPECT_EQ(work.read("games/c"), "keep");
  FileDownload::downloadFile(QStringLiteral("no address"), "games/d", {});
  EXPECT_FALSE(QFile::exists("games/d"));

  // A file that cannot be made: the request is not even needed.
  FileDownload::downloadFile(at("/embedads/"), "no-such-folder/e", {});
  EXPECT_FALSE(QFile::exists("no-such-folder/e"));
  // Only the 404 request arrived. The call with the folder that does not exist gave up before
  // sending, although its address was good.
  EXPECT_EQ(server.requests().size(), 1u);
}

}  // namespace
