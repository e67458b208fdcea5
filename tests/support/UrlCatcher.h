#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// While it lives, catches the web addresses the game asks the desktop to open
// (QDesktopServices::openUrl) instead of starting a browser.
class UrlCatcher : public QObject {
  Q_OBJECT

 public:
  UrlCatcher();
  ~UrlCatcher() override;

  QList<QUrl> urls;

 public slots:
  void open(const QUrl& url);
};
