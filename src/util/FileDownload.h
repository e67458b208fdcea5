#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <chrono>
#include <optional>
#include <utility>

// Blocking HTTP(S) GETs with URL-encoded query strings.
class FileDownload {
 public:
  // Query pairs, sent in this order.
  using QueryTable = QList<std::pair<QString, QString>>;

  static constexpr std::chrono::milliseconds CONNECT_TIMEOUT{std::chrono::seconds(10)};
  static constexpr std::chrono::milliseconds REQUEST_TIMEOUT{std::chrono::seconds(30)};

  FileDownload() = delete;

  // The last failed text download's message; absent after any other outcome.
  static inline std::optional<QString> errorMessage;

  static void clearErrors();

  // The address with "key=value&" appended per pair, after "?" (or "&" when
  // the address already holds a "?"). Values are form-encoded as UTF-8.
  static QString setQueryString(const QString& url, const QueryTable& table);
  // A query value as a web form sends it: UTF-8, space as "+", every byte but
  // letters, digits and "-_.*" as %XX.
  static QString formEncoded(const QString& value);

  // The response body, decoded as the platform's text; absent when the
  // request fails (message in errorMessage) or the address is not valid.
  static std::optional<QString> downloadString(const QString& url, const QueryTable& table);
  static std::optional<QString> downloadString(const QUrl& url);

  // Writes the response body to `path`, which is created or emptied before
  // connecting. Failures are only traced.
  static void downloadFile(const QString& url, const QString& path, const QueryTable& table);

  // Shorter limits for tests; defaults are CONNECT_TIMEOUT and REQUEST_TIMEOUT.
  static void setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds request);

 private:
  static inline std::chrono::milliseconds connectTimeout = CONNECT_TIMEOUT;
  static inline std::chrono::milliseconds requestTimeout = REQUEST_TIMEOUT;
};
