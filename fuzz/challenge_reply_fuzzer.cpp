// The maker's web server answers the challenge download and the score upload
// with text the game cannot trust. Whatever comes back, the download must
// hand back what the reply forms allow (the trimmed text, a checked puzzle or
// nothing), only a checked puzzle may make the game on the board a challenge
// game, and the upload must hand back the trimmed reply or its failure text.
//
// The replies come from a real HTTP server on 127.0.0.1 inside this process.
// Input: a flags byte (level, which download overload, the reply status),
// a length byte and that many bytes of user name, a length byte and that many
// bytes of password, then the reply body. The record check is also run on its
// own over the decoded body.
#include <httplib.h>

#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "FuzzSupport.h"
#include "util/CommsHash.h"
#include "util/CoreConstants.h"
#include "util/FileDownload.h"
#include "util/ResourceLoader.h"

namespace {

// What the server is to answer, and what it was asked.
struct Exchange {
  std::mutex lock;
  std::string body;
  int status = 200;
  bool asked = false;
  std::string path;
  httplib::Params query;
  // Connections taken and done with, closing included.
  std::condition_variable settled;
  int opened = 0;
  int closed = 0;
};

Exchange& exchange() {
  static Exchange e;
  return e;
}

// Each connection is served on the listening thread itself, one at a time: a
// hand-over to a pool thread costs more than the request, and an input must
// not end while the server still allocates or frees for it (libFuzzer would
// take that for a leak and check the whole heap).
class ServeInline : public httplib::TaskQueue {
 public:
  void enqueue(std::function<void()> serve) override {
    Exchange& e = exchange();
    {
      const std::lock_guard guard(e.lock);
      ++e.opened;
    }
    serve();
    const std::lock_guard guard(e.lock);
    ++e.closed;
    e.settled.notify_all();
  }
  void shutdown() override {}
};

// Waits until the server is done with every connection the game opened. The
// game's client closes its connection before the request returns.
void settle() {
  Exchange& e = exchange();
  std::unique_lock guard(e.lock);
  e.settled.wait(guard, [&e] { return e.closed == e.opened; });
}

struct Server {
  httplib::Server http;
  std::thread thread;
  int port = 0;
  ~Server() {
    http.stop();
    if (thread.joinable()) thread.join();
  }
};

std::unique_ptr<Server>& server() {
  static std::unique_ptr<Server> s;
  return s;
}

void startServer() {
  auto s = std::make_unique<Server>();
  // Answered before the routing, whose regular expressions cost more than
  // the rest of the exchange; any other request finds no route.
  s->http.set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
    if (request.method != "GET" || (request.path != "/challenge/" && request.path != "/uploadscore/"))
      return httplib::Server::HandlerResponse::Unhandled;
    Exchange& e = exchange();
    const std::lock_guard guard(e.lock);
    e.asked = true;
    e.path = request.path;
    e.query = request.params;
    response.status = e.status;
    response.set_content(e.body, "text/plain");
    return httplib::Server::HandlerResponse::Handled;
  });
  s->http.new_task_queue = [] { return new ServeInline; };
  // One request a connection, as the game makes them: the server closes it
  // at once instead of waiting for another.
  s->http.set_keep_alive_max_count(1);
  s->http.set_tcp_nodelay(true);
  s->port = s->http.bind_to_any_port("127.0.0.1");
  if (s->port <= 0) fuzz::fail("cannot bind a local port");
  s->thread = std::thread([raw = s.get()] { raw->http.listen_after_bind(); });
  while (!s->http.is_running()) std::this_thread::yield();
  server() = std::move(s);
  std::atexit([] { server().reset(); });
}

QString take(const std::uint8_t*& data, std::size_t& size) {
  if (size == 0) return {};
  const std::size_t length = std::min<std::size_t>(data[0], size - 1);
  const QString text =
      QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(length));
  data += 1 + length;
  size -= 1 + length;
  return text;
}

QString trimmed(const QString& text) {
  qsizetype begin = 0, end = text.size();
  while (begin < end && text[begin].unicode() <= 0x20) ++begin;
  while (end > begin && text[end - 1].unicode() <= 0x20) --end;
  return text.mid(begin, end - begin);
}

bool isRecord(const QString& text) {
  return text.size() == 92 && text.startsWith(QChar('^')) && text.endsWith(QChar('$')) &&
         text.mid(83, 8) == *ResourceLoader::zeroPad(ResourceLoader::computeChecksum(text.mid(1, 81)));
}

std::string param(const httplib::Params& query, const char* key) {
  const auto it = query.find(key);
  return it == query.end() ? std::string("(missing)") : it->second;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::enterTempDir(argc, argv);
  // The local server is reached directly, never through a proxy the machine
  // may name, and a client that drops the line must not kill the run.
  setenv("no_proxy", "127.0.0.1", 1);
  setenv("NO_PROXY", "127.0.0.1", 1);
  std::signal(SIGPIPE, SIG_IGN);
  startServer();
  // Read once, at the first use of the site: it must be set before that.
  const std::string site = "http://127.0.0.1:" + std::to_string(server()->port);
  setenv("PIPWICK_SITE", site.c_str(), 1);
  if (!CoreConstants::gameDownloadURL().startsWith(QString::fromStdString(site)))
    fuzz::fail("site not taken");
  FileDownload::setTimeouts(std::chrono::seconds(2), std::chrono::seconds(5));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t flags = data[0];
  ++data;
  --size;
  const int level = flags & 3;
  const bool withAccount = flags & 4;
  const int status = (flags & 0x18) == 0x18 ? 500 : (flags & 0x18) == 0x10 ? 404 : 200;
  const QString user = take(data, size);
  const QString password = take(data, size);
  const std::string body(reinterpret_cast<const char*>(data), size);
  {
    Exchange& e = exchange();
    const std::lock_guard guard(e.lock);
    e.body = body;
    e.status = status;
    e.asked = false;
    e.query.clear();
  }

  // Without an account of its own, the download uses the one in the account
  // file, whose stored digest stands in for the password. The game writes
  // nothing to games/ here, so the file is laid out only when it changes.
  const QString fileUser = QStringLiteral("earlier@example.com");
  const QString fileDigest = ResourceLoader::passwordDigest(QStringLiteral("earlier"));
  const QString accountFile = CoreConstants::gameStore + CoreConstants::passwdFile;
  static bool accountFileThere = false;
  if (withAccount && accountFileThere)
    fuzz::remove(accountFile);
  else if (!withAccount && !accountFileThere)
    fuzz::write(accountFile, ("*" + fileUser + ":" + fileDigest + "\n").toUtf8());
  accountFileThere = !withAccount;
  ResourceLoader loader;
  loader.restoreUploadState({false, 7});
  const QString userBefore = loader.getUser();
  const QString passwordBefore = loader.getPassword();

  // The record check on its own, over any text. It changes nothing in the
  // loader, as the checks after a download without a game show.
  const QString text = QString::fromLocal8Bit(body.data(), static_cast<qsizetype>(body.size()));
  const std::optional<QString> checked = loader.loadPuzzle(text);
  if (text.size() == 92) FUZZ_CHECK(checked.has_value() == isRecord(text), text);
  if (checked) {
    FUZZ_CHECK(text.startsWith(QChar('^')) && text.endsWith(QChar('$')), text);
    FUZZ_CHECK(*checked == text.mid(1, 81), text);
  }

  const std::optional<QString> result = withAccount ? loader.downloadChallengePuzzle(level, user, password)
                                                    : loader.downloadChallengePuzzle(level);
  settle();

  // The request carried the account and level as the server reads them.
  const QString sentUser = withAccount ? user : fileUser;
  const QString passwordHash = withAccount ? CommsHash::runPassword(password) : fileDigest;
  const QString login = sentUser + "|" + QString::number(level) + "|" + passwordHash;
  {
    Exchange& e = exchange();
    const std::lock_guard guard(e.lock);
    FUZZ_CHECK(e.asked, "no request reached the server");
    FUZZ_CHECK(e.path == "/challenge/", QString::fromStdString(e.path));
    FUZZ_CHECK(param(e.query, "uniqueid") == sentUser.toStdString(), sentUser);
    FUZZ_CHECK(param(e.query, "game_level") == std::to_string(level));
    FUZZ_CHECK(param(e.query, "passwd") == CommsHash::run(login, CoreConstants::hkey()).toStdString(), login);
  }

  bool game = false;
  if (status != 200) {
    FUZZ_CHECK(result == QString(), "a failed request must give the empty text");
    FUZZ_CHECK(FileDownload::errorMessage.has_value(), "a failed request leaves its message");
  } else {
    const QString reply = trimmed(text);
    FUZZ_CHECK(!FileDownload::errorMessage.has_value());
    if (reply.contains(QStringLiteral("#ERROR_")) || reply.size() != 92) {
      FUZZ_CHECK(result == reply, reply);
    } else if (isRecord(reply)) {
      FUZZ_CHECK(result == reply.mid(1, 81), reply);
      game = true;
    } else {
      FUZZ_CHECK(!result.has_value(), reply);
    }
  }

  // Only a game that starts on the board turns it into a challenge game and
  // takes the account typed for it.
  if (game) {
    FUZZ_CHECK(loader.getCurrentGame() == 0);
    // The account's own download sets the flag; the bare one leaves it.
    FUZZ_CHECK(loader.uploadScore() == withAccount);
    FUZZ_CHECK(loader.getUser() == sentUser, loader.getUser());
    FUZZ_CHECK(loader.getPassword() == (withAccount ? password : passwordBefore), loader.getPassword());
  } else {
    FUZZ_CHECK(!loader.uploadScore() && loader.getCurrentGame() == 7);
    FUZZ_CHECK(loader.getUser() == userBefore && loader.getPassword() == passwordBefore, loader.getUser());
  }

  // The score upload answers from the same server: its reply is handed back
  // trimmed, and its query carries the account as the loader holds it.
  const int score = static_cast<int>(size) * 37 - 1000;
  {
    Exchange& e = exchange();
    const std::lock_guard guard(e.lock);
    e.asked = false;
    e.query.clear();
  }
  const QString uploaded = loader.uploadChallengePuzzleScore(level, score);
  settle();
  FUZZ_CHECK(uploaded == (status == 200 ? trimmed(text) : QStringLiteral("FAILED_TO_SCORE")), uploaded);
  {
    Exchange& e = exchange();
    const std::lock_guard guard(e.lock);
    FUZZ_CHECK(e.asked, "no upload reached the server");
    FUZZ_CHECK(e.path == "/uploadscore/", QString::fromStdString(e.path));
    FUZZ_CHECK(param(e.query, "uniqueid") == loader.getUser().toStdString());
    FUZZ_CHECK(param(e.query, "passwd") == loader.getPassword().toStdString());
    FUZZ_CHECK(param(e.query, "score") == std::to_string(score));
    FUZZ_CHECK(param(e.query, "gameid") == std::to_string(loader.getCurrentGame()));
    const QString stamped = loader.getUser() + "|" + QString::number(level) + "|" + QString::number(score);
    FUZZ_CHECK(param(e.query, "ts") == CommsHash::run(stamped, CoreConstants::hkey()).toStdString(), stamped);
  }
  return 0;
}
