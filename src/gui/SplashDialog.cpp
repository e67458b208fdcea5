#include "gui/SplashDialog.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "gui/Game.h"
#include "gui/util/Constants.h"

namespace {
constexpr int NOTICE_INSET = 5;
// What shows when the splash picture cannot be read.
constexpr QSize BLANK_SIZE{400, 240};
}  // namespace

SplashDialog::SplashDialog()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      image(QStringLiteral(":") + Constants::splashscreen) {
  // Closing the splash must not end the program before the main window exists.
  setAttribute(Qt::WA_QuitOnClose, false);
  setFixedSize(image.isNull() ? BLANK_SIZE : image.deviceIndependentSize().toSize());
}

QRect SplashDialog::noticeArea() const {
  const int height = fontMetrics().height();
  return {NOTICE_INSET, this->height() - NOTICE_INSET - height, width() - 2 * NOTICE_INSET, height};
}

void SplashDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Constants::cell_background);
  if (!image.isNull()) painter.drawPixmap(0, 0, image);
  const QRect notice = noticeArea();
  painter.fillRect(notice, Constants::cell_background);
  painter.setPen(Constants::cell_foreground);
  painter.drawText(notice, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs | Qt::TextSingleLine,
                   QStringLiteral("\t") + NOTICE);
}

void SplashDialog::open(const QString&) {
  SplashDialog splash;
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    splash.move(Game::centredOnScreen(screen->geometry().size(), splash.size()));
  }
  splash.show();
  // A local loop keeps the splash painted while it waits, on a precise timer:
  // a coarse one may end the wait some 5 % early or late.
  QEventLoop wait;
  QTimer closer(&splash);
  closer.setSingleShot(true);
  closer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&closer, &QTimer::timeout, &wait, &QEventLoop::quit);
  closer.start(SHOW_MS);
  wait.exec(QEventLoop::ExcludeUserInputEvents);
  splash.close();
}
