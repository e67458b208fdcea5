#pragma once

#include <QString>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

// A stand-in for the maker's web server: a real HTTP server on 127.0.0.1 that
// records every request and answers as the test scripts it. It checks the
// request hashes with its own MD5 and the test key, as the real server would.
class TestServer {
 public:
  // The request key the game is given in tests (16 characters).
  static inline const QString REQUEST_KEY = QStringLiteral("t3st-Key#16char!");

  struct Request {
    std::string path;    // decoded
    std::string target;  // path and query as sent
    std::multimap<std::string, std::string> params;
    // True when the request's hash ("passwd" of a challenge request for a
    // known account, "ts" of a score upload) is what the server expects.
    bool hashValid = false;

    // The first value of a query key, UTF-8 decoded; empty when missing.
    QString param(const std::string& key) const;
    bool has(const std::string& key) const { return params.count(key) > 0; }
  };

  struct Reply {
    int status = 200;
    std::string body;
    std::string location;  // sent as Location, for redirects
    bool hold = false;     // answer only after release()

    static Reply text(std::string body, int status = 200);
    static Reply redirectTo(std::string location);
    // Sent only once the test calls release().
    static Reply held(std::string body);
  };
  using Script = std::function<Reply(const Request&)>;

  // Listens on a free port until destroyed.
  TestServer();
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  // One server for the whole test program, with the game's site and request
  // key pointed at it. The game reads both once, so call this before anything
  // asks Constants for them.
  static TestServer& forGame();

  int port() const { return port_; }
  QString site() const;  // "http://127.0.0.1:PORT"

  void answer(Script script);
  void answer(Reply reply);  // the same reply to every request
  // An account the server knows, for checking challenge requests.
  void addAccount(const QString& user, const QString& password);

  std::vector<Request> requests() const;
  // Forgets requests and accounts, releases held replies, answers 200 with an
  // empty body again, and listens if it was taken offline.
  void reset();
  // Lets every held reply go.
  void release();

  // Stops listening, so that connections are refused, and listens again on
  // the same port.
  void goOffline();
  void goOnline();

  // An address where nothing listens.
  static QString unreachableSite();

  // The hashes as the server computes them.
  static QString md5Hex(const QString& latin1Text);
  static QString challengeHash(const QString& user, int level, const QString& password);
  static QString scoreHash(const QString& user, int level, int score);

 private:
  void start();
  void stop();
  bool verify(const Request& request) const;

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;

  mutable std::mutex mutex_;
  std::condition_variable released_;
  unsigned releases_ = 0;
  Script script_;
  std::vector<Request> requests_;
  std::map<QString, QString> accounts_;
};
