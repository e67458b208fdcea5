/*
 * Runs a local HTTP server on its own thread that records each GET request, checks its hash and
 * answers from a script the test sets. Test and server threads share the script, accounts, request
 * list and release counter under one mutex. A reply can be held back until release() raises the
 * counter. stop() and start() take the site offline and back on the same port, so the address
 * given to the game stays valid.
 */
#include "TestServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QByteArray>
#include <QCryptographicHash>
#include <QtGlobal>
#include <csignal>

#include "gui/util/Constants.h"

namespace {

const QString SEPARATOR = QStringLiteral("|");

// The parts follow the key, joined by bars: user "a", level 2 and score 40 are hashed as
// key|a|2|40.
QString hashOf(const QStringList& parts) {
  return TestServer::md5Hex(TestServer::REQUEST_KEY + SEPARATOR + parts.join(SEPARATOR));
}

}  // namespace

QString TestServer::Request::param(const std::string& key) const {
  const auto it = params.find(key);
  return it == params.end() ? QString() : QString::fromStdString(it->second);
}

TestServer::Reply TestServer::Reply::text(std::string body, int status) {
  Reply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}

TestServer::Reply TestServer::Reply::redirectTo(std::string location) {
  Reply reply;
  reply.status = 302;
  reply.location = std::move(location);
  return reply;
}

TestServer::Reply TestServer::Reply::held(std::string body) {
  Reply reply = text(std::move(body));
  reply.hold = true;
  return reply;
}

TestServer::TestServer() {
  // A client that finds the server gone must not take the test down with it.
  std::signal(SIGPIPE, SIG_IGN);
  // Requests to this server never go through a proxy the machine may name.
  qputenv("no_proxy", "127.0.0.1,localhost");
  qputenv("NO_PROXY", "127.0.0.1,localhost");
  start();
}

TestServer::~TestServer() {
  stop();
}

TestServer& TestServer::forGame() {
  static TestServer server;
  // Both variables are set before Constants is asked; comparing its answers then shows whether the
  // game had already read other values.
  static const bool pointed = [] {
    qputenv("PIPWICK_SITE", server.site().toUtf8());
    qputenv("PIPWICK_REQUEST_KEY", REQUEST_KEY.toUtf8());
    return Constants::gameSiteName() == server.site() && Constants::hkey() == REQUEST_KEY;
  }();
  if (!pointed) qFatal("TestServer::forGame() came after the game had read its site and key");
  return server;
}

QString TestServer::site() const {
  return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}

void TestServer::answer(Script script) {
  std::lock_guard guard(mutex_);
  script_ = std::move(script);
}

void TestServer::answer(Reply reply) {
  answer([reply](const Request&) { return reply; });
}

void TestServer::addAccount(const QString& user, const QString& password) {
  std::lock_guard guard(mutex_);
  accounts_[user] = password;
}

std::vector<TestServer::Request> TestServer::requests() const {
  std::lock_guard guard(mutex_);
  return requests_;
}

void TestServer::reset() {
  goOnline();
  // release() locks the mutex itself, so it has to run before the guard below is taken.
  release();
  std::lock_guard guard(mutex_);
  requests_.clear();
  accounts_.clear();
  script_ = nullptr;
}

void TestServer::release() {
  {
    std::lock_guard guard(mutex_);
    // A counter, not a flag: it never needs resetting, and a request held later waits for the next
    // release.
    ++releases_;
  }
  released_.notify_all();
}

void TestServer::goOffline() {
  stop();
}

void TestServer::goOnline() {
  if (!server_) start();
}

QString TestServer::unreachableSite() {
  // A port that was free a moment ago: bound, read back and closed again.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    qFatal("no free port for an unreachable address");
  ::close(fd);
  // getsockname() gave the port in network byte order.
  return QStringLiteral("http://127.0.0.1:%1").arg(ntohs(address.sin_port));
}

QString TestServer::md5Hex(const QString& latin1Text) {
  return QString::fromLatin1(
      QCryptographicHash::hash(latin1Text.toLatin1(), QCryptographicHash::Md5).toHex());
}

QString TestServer::challengeHash(const QString& user, int level, const QString& password) {
  return hashOf({user, QString::number(level), md5Hex(password)});
}

QString TestServer::scoreHash(const QString& user, int level, int score) {
  return hashOf({user, QString::number(level), QString::number(score)});
}

// Reads the accounts, so the caller must hold the mutex.
bool TestServer::verify(const Request& request) const {
  const QString user = request.param("uniqueid");
  const QString level = request.param("game_level");
  if (request.path == "/challenge/") {
    const auto account = accounts_.find(user);
    return account != accounts_.end() &&
           request.param("passwd") == hashOf({user, level, md5Hex(account->second)});
  }
  if (request.path == "/uploadscore/")
    return request.param("ts") == hashOf({user, level, request.param("score")});
  // Requests to other paths count as having no valid hash.
  return false;
}

void TestServer::start() {
  server_ = std::make_unique<httplib::Server>();
  server_->set_keep_alive_max_count(1);
  server_->Get(".*", [this](const httplib::Request& in, httplib::Response& out) {
    Request request{in.path, in.target, in.params};
    Script script;
    unsigned releasesSeen = 0;
    {
      // The request is recorded and the counter read under one lock, so when a test sees the
      // request and then calls release(), the wait below cannot miss it.
      std::lock_guard guard(mutex_);
      request.hashValid = verify(request);
      requests_.push_back(request);
      script = script_;
      releasesSeen = releases_;
    }
    // Runs without the mutex, so a script may call answer() or requests() itself.
    const Reply reply = script ? script(request) : Reply{};
    if (reply.hold) {
      std::unique_lock guard(mutex_);
      released_.wait(guard, [&] { return releases_ != releasesSeen; });
    }
    out.status = reply.status;
    if (!reply.location.empty()) out.set_header("Location", reply.location);
    out.set_content(reply.body, "text/plain");
  });
  // The first start takes any free port; later ones must get that same port again.
  const int bound = port_ == 0 ? server_->bind_to_any_port("127.0.0.1")
                               : (server_->bind_to_port("127.0.0.1", port_) ? port_ : -1);
  if (bound <= 0) qFatal("the test server cannot listen on 127.0.0.1");
  port_ = bound;
  thread_ = std::thread([server = server_.get()] { server->listen_after_bind(); });
  // Stopping works only once the server loop runs.
  while (!server_->is_running()) std::this_thread::yield();
}

void TestServer::stop() {
  if (!server_) return;
  // A handler still waiting on a held reply would keep the server thread from ending, and join()
  // would wait for good.
  release();
  server_->stop();
  thread_.join();
  // A null pointer is how goOnline() and a second stop() know the server is down.
  server_.reset();
}
