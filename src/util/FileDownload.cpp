/*
 * Runs blocking GET requests through libcurl and hands the body, piece by piece, to a sink that
 * either collects text or writes a file. The public calls first clear the shared error message,
 * then build and check the address, and only then reach get(), where a new curl handle is set up
 * for the one transfer. A text failure ends up in errorMessage, a file failure in the trace. The
 * two timeouts are shared by all downloads.
 */
#include "util/FileDownload.h"

#include <curl/curl.h>
#include <QByteArray>
#include <QFile>
#include <functional>
#include <memory>

#include "util/Trace.h"

namespace {

constexpr long MAX_REDIRECTS = 10;
// 1,048,576 bytes.
constexpr std::size_t MAX_TEXT_BODY = 1 << 20;

// The static runs curl's global set-up once, before the first handle is made. A failure is
// remembered, so later requests fail too without another try.
bool curlReady() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

struct CurlCleanup {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlHandle = std::unique_ptr<CURL, CurlCleanup>;

// Takes each piece of the body as it arrives; false stops the transfer.
using BodySink = std::function<bool(const char* data, std::size_t size)>;

// libcurl takes a returned count other than the one it offered as a write error and aborts, so 0
// turns the sink's false into a stop.
std::size_t deliver(char* data, std::size_t size, std::size_t count, void* sink) {
  const std::size_t bytes = size * count;
  return (*static_cast<const BodySink*>(sink))(data, bytes) ? bytes : 0;
}

struct Outcome {
  bool ok = false;
  QString message;  // the client's own wording of a failure
};

// curl keeps bare pointers to the sink and to errorText, so both must live until curl_easy_perform
// returns. It blocks, which lets callers pass a sink that captures their own locals.
Outcome get(const QByteArray& address, const BodySink& sink, std::chrono::milliseconds connectTimeout,
            std::chrono::milliseconds requestTimeout) {
  if (!curlReady()) return {false, QString::fromUtf8(curl_easy_strerror(CURLE_FAILED_INIT))};
  const CurlHandle curl(curl_easy_init());
  if (!curl) return {false, QString::fromUtf8(curl_easy_strerror(CURLE_FAILED_INIT))};
  CURL* h = curl.get();
  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(h, CURLOPT_URL, address.constData());
  curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  // A status of 400 or above is a failed request, not a body.
  curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
  // Web addresses only, redirects included: a client that cannot promise that is not used.
  if (curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https") != CURLE_OK ||
      curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") != CURLE_OK)
    return {false, QString::fromUtf8(curl_easy_strerror(CURLE_UNSUPPORTED_PROTOCOL))};
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
  // Keeps curl from using signals for its timeouts, which is unsuitable in a program with several
  // threads.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout.count()));
  // This limit spans the whole transfer, connecting included, so a slow body can hit it after a
  // quick connect.
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(requestTimeout.count()));
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &deliver);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
  const CURLcode code = curl_easy_perform(h);
  if (code == CURLE_OK) return {true, {}};
  // curl does not fill the buffer for every error; the general text for the code then stands in.
  QString message = QString::fromUtf8(errorText).trimmed();
  if (message.isEmpty()) message = QString::fromUtf8(curl_easy_strerror(code));
  return {false, message};
}

// Only absolute addresses count; the HTTP client would otherwise guess a scheme.
bool isAddress(const QUrl& url) {
  // "host/page" has no scheme, so it is relative and refused.
  return url.isValid() && !url.isEmpty() && !url.isRelative();
}

// What goes on the wire: the text as built when it is plain ASCII (so the
// encoded query reaches the server exactly), else its encoded form.
QByteArray wireForm(const QString& text, const QUrl& url) {
  // A space (0x20) is outside the range too, so it also leads to the encoded form.
  for (const QChar c : text)
    if (c.unicode() < 0x21 || c.unicode() > 0x7e) return url.toEncoded();
  return text.toLatin1();
}

std::optional<QString> fetchText(const QByteArray& address, std::chrono::milliseconds connectTimeout,
                                 std::chrono::milliseconds requestTimeout) {
  QByteArray body;
  bool tooLarge = false;
  // Every reply the game expects is a line or two; an endless one must not
  // eat the memory.
  const BodySink collect = [&body, &tooLarge](const char* data, std::size_t size) {
    // The body never exceeds the limit, so the subtraction cannot wrap. With 1,048,000 bytes held,
    // 576 are left and a piece of 577 is refused whole.
    if (size > MAX_TEXT_BODY - static_cast<std::size_t>(body.size())) {
      tooLarge = true;
      return false;
    }
    body.append(data, static_cast<qsizetype>(size));
    return true;
  };
  const Outcome outcome = get(address, collect, connectTimeout, requestTimeout);
  // After an oversized reply curl reports only a write error, so the flag picks the clearer
  // message.
  if (!outcome.ok) {
    FileDownload::errorMessage =
        tooLarge ? QStringLiteral("The server's reply is too large.") : outcome.message;
    return std::nullopt;
  }
  const QString text = QString::fromLocal8Bit(body);
  return text.isNull() ? QString(QLatin1String("")) : text;  // an empty body is still a text
}

// Bytes of a multi-byte UTF-8 character match none of these ranges, whether char is signed or not,
// and so get escaped.
bool unreserved(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '*';
}

}  // namespace

void FileDownload::clearErrors() {
  errorMessage.reset();
}

QString FileDownload::formEncoded(const QString& value) {
  static constexpr char hex[] = "0123456789ABCDEF";
  QString encoded;
  // "a é" is the bytes 61 20 C3 A9 and becomes "a+%C3%A9".
  for (const char c : value.toUtf8()) {
    if (unreserved(c)) {
      encoded.append(QChar(c));
    } else if (c == ' ') {
      encoded.append(QChar('+'));
    } else {
      // Where char is signed, C3 would be negative and its shift would index outside the table; as
      // unsigned it gives 12 and 3, "C" and "3".
      const auto byte = static_cast<unsigned char>(c);
      encoded.append(QChar('%')).append(QChar(hex[byte >> 4])).append(QChar(hex[byte & 0x0f]));
    }
  }
  return encoded;
}

// Keys go in as they are; only values are encoded. "page?a=1" with the pair b, "c d" gives
// "page?a=1&b=c+d&", and an empty table adds nothing, not even "?".
QString FileDownload::setQueryString(const QString& url, const QueryTable& table) {
  if (table.isEmpty()) return url;
  QString query = url + (url.contains(QChar('?')) ? QChar('&') : QChar('?'));
  for (const auto& [key, value] : table) query += key + QChar('=') + formEncoded(value) + QChar('&');
  return query;
}

std::optional<QString> FileDownload::downloadString(const QString& url, const QueryTable& table) {
  clearErrors();
  const QString text = setQueryString(url, table);
  // Strict mode rejects a malformed address where the tolerant default would try to mend it.
  const QUrl address(text, QUrl::StrictMode);
  // Returns with errorMessage still absent, which tells a bad address from a failed request.
  if (!isAddress(address)) return std::nullopt;
  return fetchText(wireForm(text, address), connectTimeout, requestTimeout);
}

std::optional<QString> FileDownload::downloadString(const QUrl& url) {
  clearErrors();
  if (!isAddress(url)) return std::nullopt;
  return fetchText(url.toEncoded(), connectTimeout, requestTimeout);
}

void FileDownload::downloadFile(const QString& url, const QString& path, const QueryTable& table) {
  clearErrors();
  const QString text = setQueryString(url, table);
  const QUrl address(text, QUrl::StrictMode);
  // Checked before the file is opened, so a bad address leaves an existing file as it was.
  if (!isAddress(address)) {
    trace::failure("download", std::string_view("not a valid address"));
    return;
  }
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    trace::failure("download to " + path.toStdString(), file.errorString());
    return;
  }
  const BodySink save = [&file](const char* data, std::size_t size) {
    // A short or failed write gives false and so ends the transfer.
    return file.write(data, static_cast<qint64>(size)) == static_cast<qint64>(size);
  };
  const Outcome outcome = get(wireForm(text, address), save, connectTimeout, requestTimeout);
  if (!outcome.ok) trace::failure("download to " + path.toStdString(), outcome.message);
}

// Holds for every later download of either kind, until set again.
void FileDownload::setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds request) {
  connectTimeout = connect;
  requestTimeout = request;
}
