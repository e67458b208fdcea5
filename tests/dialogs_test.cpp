/*
 * Opens the message, prompt, print and challenge dialogs over a real parent window and checks
 * their text, fonts, placement, painting and answers. Opening a dialog blocks until it closes, so
 * a test first registers a handler for the next modal dialog, then calls open; the handler
 * inspects the live dialog and ends it, usually by clicking a button, and open returns. A few
 * tests call the placement and link helpers directly, with no window. The fixture shares one
 * parent of fixed geometry and clears the global Game::loader around each test, since the player
 * it supplies ends up in the scoreboard link.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>
#include <QTextOption>
#include <QUrl>
#include <QWidget>
#include <QtMath>
#include <functional>
#include <optional>
#include <string>

#include "gui/ChallengeGameDialog.h"
#include "gui/DialogFrame.h"
#include "gui/Game.h"
#include "gui/MessageDialog.h"
#include "gui/PrintSelectionDialog.h"
#include "gui/PromptDialog.h"
#include "gui/util/Constants.h"
#include "support/DialogDriver.h"
#include "support/TempWorkDir.h"
#include "support/UrlCatcher.h"

namespace {

std::string rgbText(QRgb p) {
  return QStringLiteral("%1, %2, %3").arg(qRed(p)).arg(qGreen(p)).arg(qBlue(p)).toStdString();
}

std::string rectText(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// Where a label draws the first line of its text, in its own coordinates: at
// the left or centred in the label's width, the whole text centred in its height.
QRect firstLineRect(const QLabel& label) {
  const QRect room = label.contentsRect();
  const QFontMetrics metrics(label.font());
  const int wrap = label.wordWrap() ? Qt::TextWordWrap : 0;
  // Measures the whole text, not just its first line, because the label aligns the text as one
  // block and the top of that block is where the first line starts.
  const QRect text = metrics.boundingRect(room, static_cast<int>(label.alignment()) | wrap, label.text());
  // Only the text before the first line break is laid out, and only one line of it is created
  // below: with wrapping on, that gives the width of the first line as it is broken on screen.
  QTextLayout layout(label.text().section('\n', 0, 0), label.font());
  QTextOption option;
  option.setWrapMode(label.wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(room.width());
  layout.endLayout();
  const int width = qCeil(line.naturalTextWidth());
  const int left = label.alignment() & Qt::AlignLeft ? room.left() : room.left() + (room.width() - width) / 2;
  return {left, text.top(), width, metrics.height()};
}

// What the screen shows of `widget`: read back from the X server on xcb, the
// widget's own rendering elsewhere.
QImage shownOnScreen(QWidget& widget) {
  // Painted only once the server has mapped the window; until then a grab
  // shows whatever lies beneath it.
  EXPECT_TRUE(QTest::qWaitForWindowExposed(widget.window()->windowHandle()));
  // Paints at once, where update() would only queue a paint event and the grab could come before
  // it.
  widget.window()->repaint();
  if (QGuiApplication::platformName() == "xcb") {
    // The grab is taken from the top-level window, so the widget's corner has to be expressed in
    // that window's coordinates.
    const QPoint at = widget.mapTo(widget.window(), QPoint(0, 0));
    return widget.screen()
        ->grabWindow(widget.window()->winId(), at.x(), at.y(), widget.width(), widget.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }
  return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The pixels of text strokes (dark on the dialog's light background) in `area`.
int inkIn(const QImage& picture, const QRect& area) {
  int ink = 0;
  // Clipping keeps pixel() within the picture. If nothing overlaps, the rectangle is empty, the
  // loops do not run and the result is 0. QRect's bottom and right are inclusive, hence the <=
  // below.
  const QRect inside = area & picture.rect();
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      if (qGray(picture.pixel(x, y)) < 96) ++ink;
  return ink;
}

// What a message box showed before it was closed.
struct Shown {
  QStringList labels;
  QStringList buttons;
  QFont headingFont;
};

class DialogTest : public InTempDir {
 protected:
  void SetUp() override {
    parent.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // The placement tests repeat these numbers as literals, so changing them here means changing
    // those expectations too. The window has no frame, so its geometry is also its outer edge.
    parent.setGeometry(100, 50, 660, 592);
    parent.show();
    // The loader is global and would otherwise carry one test's player into the next test's link.
    Game::loader.reset();
  }
  void TearDown() override { Game::loader.reset(); }

  // Opens a message box through `open`, records it and closes it with "Close".
  template <typename Open>
  Shown showMessage(Open open) {
    Shown shown;
    // The handler is registered before the box opens, because open does not return until the box
    // is closed. It fills the local through a reference, which stays valid as it runs inside that
    // call.
    DialogDriver::onNextModal([&shown](QDialog& dialog) {
      shown.labels = DialogDriver::labelTexts(dialog);
      shown.buttons = DialogDriver::buttonTexts(dialog);
      shown.headingFont = dialog.findChildren<QLabel*>().first()->font();
      DialogDriver::click(dialog, "Close");
    });
    MessageDialog box(&parent);
    open(box);
    return shown;
  }

  QWidget parent;
};

TEST_F(DialogTest, AbsentOrBlankTitleAndMessageFallBackToDefaults) {
  struct Case {
    std::optional<QString> title, message;
    QString heading, text;
  };
  // Text made only of white space counts as missing and gets the default, but text with anything
  // else in it is kept exactly, leading and trailing blanks included.
  const Case cases[] = {
      {std::nullopt, std::nullopt, "Message Dialog", "An unknown error has occurred."},
      {QString("   "), QString("\t"), "Message Dialog", "An unknown error has occurred."},
      {QString(""), QString(" \n "), "Message Dialog", "An unknown error has occurred."},
      {QString("Error"), QString("  two blanks first"), "Error", "  two blanks first"},
      {QString("    Houston, We Have a Problem!    "),
       QString("Your game pack is corrupted! Please reinstall."), "    Houston, We Have a Problem!    ",
       "Your game pack is corrupted! Please reinstall."},
  };
  for (const Case& c : cases) {
    const Shown shown = showMessage([&](MessageDialog& box) { box.open(c.title, c.message); });
    EXPECT_EQ(shown.labels, QStringList({c.heading, c.text}));
    EXPECT_EQ(shown.buttons, QStringList({"Close"}));
  }
}

TEST_F(DialogTest, FrameLooksTheSameInEveryBox) {
  DialogDriver::onNextModal([](QDialog& dialog) {
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(dialog.palette().color(QPalette::Window), Constants::dialog_background);
    // Children are listed in the order they were added, so the heading comes first and the message
    // second.
    const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0]->font().family(), "Arial");
    EXPECT_EQ(labels[0]->font().pointSize(), 14);
    EXPECT_TRUE(labels[0]->font().bold());
    EXPECT_EQ(labels[1]->font(), Constants::score_font());
    EXPECT_EQ(DialogDriver::button(dialog, "Close")->font(), Constants::score_font());
    // Content starts 15 px in from the edges.
    EXPECT_EQ(labels[0]->geometry().top(), 15);
    EXPECT_GE(labels[0]->geometry().left(), 15);
    DialogDriver::click(dialog, "Close");
  });
  MessageDialog(&parent).open(QString("Title"), QString("Message"));
}

TEST_F(DialogTest, ControlsTakeTheWindowFontOnlyWhenAsked) {
  DialogFrame frame(&parent, DialogFrame::LARGE, 2, DialogFrame::TIGHT_SPACING);
  auto* plain = new QLabel("plain", &frame);
  auto* kept = new QPushButton("kept", &frame);
  // A child widget inherits its parent's font unless told otherwise, which is why the plain label
  // gets the frame's font without going through makeLabel, and this button has to opt out
  // explicitly.
  DialogFrame::keepDefaultFont(kept);
  EXPECT_EQ(frame.font(), Constants::score_font());
  EXPECT_EQ(frame.makeLabel("text")->font(), Constants::score_font());
  EXPECT_EQ(plain->font(), Constants::score_font());
  EXPECT_EQ(kept->font(), QApplication::font());
  EXPECT_FALSE(kept->font().bold());
}

TEST_F(DialogTest, ColumnsAreEqualAndTheFramePacksToItsContent) {
  DialogFrame frame(&parent, DialogFrame::LARGE, 2, DialogFrame::TIGHT_SPACING);
  frame.addHeading("Download the Daily Challenge Game", Qt::AlignCenter);
  auto* narrow = frame.makeLabel("x");
  auto* wide = frame.makeLabel("a much wider label than the other");
  frame.addCell(narrow, 1, 0);
  frame.addCell(wide, 1, 1);
  QPushButton* done = frame.makeButton("Done");
  frame.addRow(done);
  // The heading took row 0, the two cells share row 1 and the button went to row 2, so the next
  // free row is 3.
  EXPECT_EQ(frame.nextRow(), 3);
  // The nominal size holds only until the frame runs; once shown, it has shrunk or grown to its
  // content, as the handler checks.
  EXPECT_EQ(frame.size(), QSize(450, 400));
  DialogDriver::onNextModal([&](QDialog& dialog) {
    EXPECT_NE(dialog.size(), QSize(450, 400));
    const QRect first = frame.grid()->cellRect(1, 0), second = frame.grid()->cellRect(1, 1);
    EXPECT_EQ(first.width(), second.width());
    // right() is the last column inside the rectangle, so the gap needs the extra -1: a cell
    // ending at 99 and one starting at 105 are 5 apart.
    EXPECT_EQ(second.left() - first.right() - 1, 5);
    DialogDriver::click(dialog, "Done");
  });
  // Without this connection the click would not end the frame and run() would not return.
  QObject::connect(done, &QPushButton::clicked, &frame, &DialogFrame::end);
  frame.run();
}

TEST_F(DialogTest, LongMessageWidensTheBoxAndItIsCentredOverTheParent) {
  // Wider than the parent, narrower than the screen.
  QString longText = "A very long message that goes on";
  const QFontMetrics metrics(Constants::score_font());
  while (metrics.horizontalAdvance(longText) <= parent.width()) longText += " and on";
  // The 30 covers the 15 px margin on both sides. If the screen were too narrow for that, the box
  // would have to wrap the text and this test would check something else.
  ASSERT_LT(metrics.horizontalAdvance(longText) + 30, parent.screen()->availableGeometry().width());
  DialogDriver::onNextModal([&](QDialog& dialog) {
    QLabel* message = DialogDriver::label(dialog, longText);
    ASSERT_NE(message, nullptr);
    EXPECT_FALSE(message->wordWrap());
    // Sitting directly in the dialog means that no scroll area was put around a message that fits.
    EXPECT_EQ(message->parentWidget(), &dialog);
    EXPECT_GE(message->width(), message->fontMetrics().horizontalAdvance(longText));
    EXPECT_GT(dialog.width(), parent.width());
    // Equal overhang on both sides, integer division truncating toward zero.
    EXPECT_EQ(dialog.x(), 100 + (660 - dialog.width()) / 2);
    // For a box 125 high this gives 50 + 467 / 2 = 50 + 233 = 283.
    EXPECT_EQ(dialog.y(), 50 + (592 - dialog.height()) / 2);
    DialogDriver::click(dialog, "Close");
  });
  MessageDialog(&parent).open(QString("Title"), longText);
}

// A refusal from the server is shown as the server wrote it: however long it
// is, the box stays on the screen with its one way out, "Close", and the
// message wraps or scrolls inside it.
TEST_F(DialogTest, AMessageTooBigForTheScreenScrollsOrWrapsInsideIt) {
  QStringList lines;
  for (int i = 0; i < 200; ++i) lines << QString("line %1").arg(i);
  struct Case {
    const char* what;
    QString message;
    bool wraps;      // the lines are broken to the box's width
    bool upAndDown;  // a bar scrolls through lines that do not fit
    bool sideways;   // a bar scrolls along a word wider than the box
  };
  // Wrapping breaks lines between words only, so a word of 3000 letters still needs the sideways
  // bar with wrapping on. The short lines fit the width, so they stay unwrapped and need only the
  // vertical bar.
  const Case cases[] = {
      {"200 short lines", lines.join('\n'), false, true, false},
      {"one very long line", QString("A very long message that goes on and on ").repeated(40), true, false,
       false},
      {"one very long word", QString(3000, QChar('x')), true, false, true},
      {"many long lines",
       QString("A very long message that goes on and on ").repeated(30).append('\n').repeated(40), true, true,
       false},
      // Mixed: the label is as wide as the word, every other line centred in it.
      {"200 short lines, then one very long word", lines.join('\n') + '\n' + QString(3000, QChar('x')), true,
       true, true},
      {"one very long word, then 200 short lines", QString(3000, QChar('x')) + '\n' + lines.join('\n'), true,
       true, true},
      {"one long line, then one very long word",
       QString("A very long message that goes on and on ").repeated(40) + '\n' + QString(3000, QChar('x')),
       true, false, true},
      {"a line longer than the long word, then the word",
       QString("A very long message that goes on and on ").repeated(150) + '\n' + QString(3000, QChar('x')),
       true, false, true},
  };
  const QRect screen = parent.screen()->availableGeometry();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set from inside the handler and checked after open returns, so the case fails if the handler
    // did not run to its end or the click did not close the box.
    bool closed = false;
    DialogDriver::onNextModal([&](QDialog& dialog) {
      EXPECT_TRUE(screen.contains(dialog.frameGeometry())) << rectText(dialog.frameGeometry());
      QPushButton* close = DialogDriver::button(dialog, "Close");
      ASSERT_NE(close, nullptr);
      const QRect button(close->mapToGlobal(QPoint(0, 0)), close->size());
      EXPECT_TRUE(screen.contains(button)) << rectText(button);
      // Being on the screen is not enough: a button reaching past the dialog's own edge would be
      // cut off there.
      EXPECT_TRUE(dialog.rect().contains(QRect(close->mapTo(&dialog, QPoint(0, 0)), close->size())));
      EXPECT_TRUE(close->isVisible());
      // The whole message is there, to be wrapped and scrolled through.
      QLabel* message = DialogDriver::label(dialog, c.message);
      ASSERT_NE(message, nullptr);
      EXPECT_EQ(DialogDriver::labelTexts(dialog), QStringList({"Error", c.message}));
      EXPECT_EQ(message->wordWrap(), c.wraps);
      // A scroll area holds its content inside a viewport, so the area is the label's grandparent.
      auto* scroll = qobject_cast<QScrollArea*>(message->parentWidget()->parentWidget());
      ASSERT_NE(scroll, nullptr);
      EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), c.upAndDown);
      EXPECT_EQ(scroll->verticalScrollBar()->maximum() > 0, c.upAndDown);
      EXPECT_EQ(scroll->horizontalScrollBar()->isVisible(), c.sideways);
      // The box opens on the start of the message: its first line begins in
      // view, and the screen shows its ink there.
      QWidget* view = scroll->viewport();
      // The label's position within the viewport goes negative as it is scrolled, so adding it
      // turns label coordinates into what the view shows at this moment.
      const QRect first = firstLineRect(*message).translated(message->pos());
      const QRect seen = first & view->rect();
      // Only the starting corner has to be in view, since a line as wide as the 3000-letter word
      // runs past the right edge anyway.
      EXPECT_TRUE(view->rect().contains(first.topLeft()))
          << "first line at " << rectText(first) << " in a view of " << rectText(view->rect());
      // The view is no taller than the text: no empty band above it.
      EXPECT_EQ(first.top(), 0);
      const QImage shown = shownOnScreen(*view);
      const int ink = inkIn(shown, seen);
      EXPECT_GE(ink, 20) << "ink of the first line in " << rectText(seen);
      // And what follows it shows too, wherever the view has room for more.
      const QRect below(0, first.bottom() + 1, view->width(), view->height() - first.bottom() - 1);
      // A message whose first line fills the view leaves nothing below it to look at.
      if (!below.isEmpty()) {
        EXPECT_GE(inkIn(shown, below), 20) << "ink below the first line in " << rectText(below);
      }
      // A click at the middle of the button as the screen shows it: the
      // window takes it and hands it to "Close", nothing lies over it.
      const QPoint middle = button.center();
      EXPECT_EQ(QApplication::widgetAt(middle), close);
      // Sent to the window rather than to the button, so that Qt itself picks the widget under the
      // point, as it does for a real click.
      QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, dialog.mapFromGlobal(middle));
      closed = !dialog.isVisible();
    });
    MessageDialog(&parent).open(QString("Error"), c.message);
    EXPECT_TRUE(closed);
  }
}

TEST_F(DialogTest, EveryLineOfAMessageIsCentred) {
  const QString twoLines = "A first line that is rather long\nshort";
  auto centredMessage = [&](QDialog& dialog) {
    QLabel* message = DialogDriver::label(dialog, twoLines);
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->alignment() & Qt::AlignHCenter);
    // Clicks whichever button comes first, so one handler serves both boxes: Close in the message
    // box, Yes in the prompt.
    DialogDriver::click(dialog, dialog.findChildren<QPushButton*>().first()->text());
  };
  DialogDriver::onNextModal(centredMessage);
  MessageDialog(&parent).open(QString("Title"), twoLines);
  // Registered a second time because a handler serves one dialog only.
  DialogDriver::onNextModal(centredMessage);
  PromptDialog(&parent).open(QString("Title"), twoLines);
}

TEST(DialogCentring, FollowsTheParentsFrame) {
  struct Case {
    QRect parent;
    QSize dialog;
    QPoint expected;
  };
  // The offset is half the size difference, rounded toward zero: 592 - 125 = 467 gives 233, and
  // 100 - 103 = -3 gives -1, so x becomes 10 - 1 = 9. Rounding down would give 8.
  const Case cases[] = {
      {{182, 14, 660, 592}, {250, 125}, {182 + 205, 14 + 233}},
      {{0, 0, 660, 592}, {661, 593}, {0, 0}},  // -1/2 truncates to 0
      {{0, 0, 660, 592}, {700, 600}, {-20, -4}},
      {{10, -70, 100, 100}, {103, 100}, {9, -70}},
  };
  for (const Case& c : cases) EXPECT_EQ(DialogFrame::centredOver(c.parent, c.dialog), c.expected);
}

TEST(DialogCentring, StaysInsideTheScreensAvailableArea) {
  const QRect area(0, 30, 800, 570);
  struct Case {
    QPoint centred;
    QSize dialog;
    QPoint expected;
  };
  // The area spans x 0 to 800 and y 30 to 600, so a box 250 by 125 can start at most at 550, 475.
  // For the 900 wide box the right edge would ask for 800 - 900 = -100, but the left edge takes
  // precedence and gives 0.
  const Case cases[] = {
      {{100, 200}, {250, 125}, {100, 200}},  // inside: left where centring put it
      {{-40, 200}, {250, 125}, {0, 200}},    // off the left edge
      {{700, 10}, {250, 125}, {550, 30}},    // off the right and top edges
      {{100, 550}, {250, 125}, {100, 475}},  // off the bottom edge
      {{-10, -10}, {800, 570}, {0, 30}},     // as large as the area
      {{-50, 100}, {900, 700}, {0, 30}},     // larger: the top-left corner stays inside
  };
  for (const Case& c : cases) EXPECT_EQ(DialogFrame::keptInside(c.centred, c.dialog, area), c.expected);
}

TEST_F(DialogTest, ABoxOverAParentAtTheScreensEdgeIsKeptOnTheScreen) {
  const QRect screen = parent.screen()->availableGeometry();
  // Leaves most of the parent beyond the bottom right corner, so its centre, and a box centred on
  // it, would be off the screen.
  parent.move(screen.right() - 100, screen.bottom() - 50);
  DialogDriver::onNextModal([&](QDialog& dialog) {
    EXPECT_TRUE(screen.contains(dialog.frameGeometry())) << rectText(dialog.frameGeometry());
    // Equality shows that the box was moved no further than needed: it touches both edges.
    EXPECT_EQ(dialog.frameGeometry().right(), screen.right());
    EXPECT_EQ(dialog.frameGeometry().bottom(), screen.bottom());
    DialogDriver::click(dialog, "No");
  });
  EXPECT_FALSE(PromptDialog(&parent).open(QString("Quit Game"), "Are you sure you want to quit this game?"));
}

TEST_F(DialogTest, LinkLineOnlyForANonEmptyLink) {
  struct Case {
    std::optional<QString> link;
    bool shown;
  };
  // A single blank counts as a link, unlike a blank title or message, which is replaced by its
  // default.
  const Case cases[] = {{std::nullopt, false}, {QString(""), false}, {QString(" "), true}};
  for (const Case& c : cases) {
    const Shown shown =
        showMessage([&](MessageDialog& box) { box.open(QString("T"), QString("M"), c.link); });
    EXPECT_EQ(shown.labels.size(), c.shown ? 3 : 2);
    if (c.shown) {
      // The link line is rich text, so its ampersand appears in the label as an HTML entity.
      EXPECT_TRUE(shown.labels.last().contains("View Online Scoreboard &amp; Rankings"));
    }
  }
}

TEST_F(DialogTest, ClickingTheLinkOpensItEachTimeAndKeepsTheBoxOpen) {
  UrlCatcher catcher;
  // The plain & and the encoded %26 must both come through unchanged: decoding the second would
  // split the id into two parameters.
  const QString link = "http://example.org/scoreboard/?game_level=2&uniqueid=a%26b";
  DialogDriver::onNextModal([&](QDialog& dialog) {
    QLabel* line = dialog.findChildren<QLabel*>().last();
    EXPECT_EQ(line->font().pointSize(), 14);
    EXPECT_TRUE(line->font().bold());
    QTest::mouseClick(line, Qt::LeftButton, {}, line->rect().center());
    QTest::mouseClick(line, Qt::LeftButton, {}, line->rect().center());
    EXPECT_TRUE(dialog.isVisible());
    DialogDriver::click(dialog, "Close");
  });
  MessageDialog(&parent).open(QString("T"), QString("M"), link);
  ASSERT_EQ(catcher.urls.size(), 2);
  // Compared in fully encoded form, because the default toString() may decode parts of the
  // address.
  EXPECT_EQ(catcher.urls[0].toString(QUrl::FullyEncoded), link);
  EXPECT_EQ(catcher.urls[1], catcher.urls[0]);
}

TEST_F(DialogTest, EscapeClosesNoDialog) {
  DialogDriver::onNextModal([](QDialog& dialog) {
    DialogDriver::pressEscape(dialog);
    // Escape is tried on the button as well, since a focused button receives the key first and
    // passes it up to the dialog when it has no use for it.
    QTest::keyClick(DialogDriver::button(dialog, "Close"), Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    DialogDriver::click(dialog, "Close");
  });
  MessageDialog(&parent).open(QString("T"), QString("M"));

  DialogDriver::onNextModal([](QDialog& dialog) {
    DialogDriver::pressEscape(dialog);
    QTest::keyClick(DialogDriver::button(dialog, "No"), Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    DialogDriver::click(dialog, "Yes");
  });
  EXPECT_TRUE(PromptDialog(&parent).open(QString("Quit Game"), "Are you sure you want to quit this game?"));
}

TEST_F(DialogTest, PromptAnswersAndHeading) {
  struct Case {
    std::optional<QString> title;
    QString button;
    bool answer;
    QString heading;
  };
  // The prompt pads its title with four blanks on each side and replaces only an absent one. An
  // empty title therefore becomes 8 blanks and one of two blanks becomes 10, where the message box
  // would fall back to its default.
  const Case cases[] = {
      {QString("Quit Game"), "Yes", true, "    Quit Game    "},
      {QString("Quit Game"), "No", false, "    Quit Game    "},
      {std::nullopt, "Yes", true, "    Message    "},
      {QString(""), "No", false, QString(8, ' ')},
      {QString("  "), "Yes", true, QString(10, ' ')},
  };
  for (const Case& c : cases) {
    // Becomes null by itself if the dialog is destroyed, so the check after open can accept either
    // a deleted dialog or a hidden one without touching freed memory.
    QPointer<QDialog> seen;
    QStringList labels, buttons;
    DialogDriver::onNextModal([&](QDialog& dialog) {
      seen = &dialog;
      labels = DialogDriver::labelTexts(dialog);
      buttons = DialogDriver::buttonTexts(dialog);
      // Yes and No sit side by side in a frame of their own.
      auto* group = dialog.findChild<QGroupBox*>();
      ASSERT_NE(group, nullptr);
      EXPECT_TRUE(group->title().isEmpty());
      EXPECT_EQ(DialogDriver::button(dialog, "Yes")->parentWidget(), group);
      EXPECT_LT(DialogDriver::button(dialog, "Yes")->x(), DialogDriver::button(dialog, "No")->x());
      DialogDriver::click(dialog, c.button);
    });
    PromptDialog prompt(&parent, 0);
    EXPECT_EQ(prompt.open(c.title, "Are you sure you want to quit this game?"), c.answer);
    EXPECT_EQ(labels, QStringList({c.heading, "Are you sure you want to quit this game?"}));
    EXPECT_EQ(buttons, QStringList({"Yes", "No"}));
    EXPECT_TRUE(!seen || !seen->isVisible());
  }
}

TEST_F(DialogTest, PromptClosedWithoutAnAnswerSaysNo) {
  // Closing the window sets no answer, and a caller asking whether to quit must not take that for
  // a yes.
  DialogDriver::onNextModal([](QDialog& dialog) { dialog.close(); });
  EXPECT_FALSE(PromptDialog(&parent).open(QString("Quit Game"), "Sure?"));
}

TEST_F(DialogTest, CongratulationNamesTheLevelAndTheTime) {
  const QString time = "0 hours 3 minutes 7 seconds";
  // Indexed by level, 0 to 3. The article belongs to the sentence: "an" before EASY, "a" before
  // the others.
  const QString expected[] = {
      "You completed an EASY game in " + time,
      "You completed a MEDIUM game in " + time,
      "You completed a HARD game in " + time,
      "You completed a FIENDISH game in " + time,
  };
  for (int level = 0; level < 4; ++level) {
    const Shown shown = showMessage([&](MessageDialog& box) { box.open(time, QString(), level); });
    // The third label is the scoreboard link, which this form of open adds by itself.
    ASSERT_EQ(shown.labels.size(), 3);
    EXPECT_EQ(shown.labels[0], "    Congratulations!    ");
    EXPECT_EQ(shown.labels[1], expected[level]);
  }
}

TEST(ScoreboardLink, CarriesTheLevelAndTheEncodedUser) {
  const QString base = Constants::gameScoreboardURL() + "?game_level=";
  struct Case {
    int level;
    std::optional<QString> user;
    QString expected;
  };
  // The user is form-encoded: a blank becomes +, letters and . - _ * stay, and other characters
  // become the hex of their UTF-8 bytes, so é turns into %C3%A9. An absent or empty user leaves
  // the parameter out altogether.
  const Case cases[] = {
      {0, std::nullopt, base + "0"},
      {3, QString(""), base + "3"},
      {1, QString("ann@example.org"), base + "1&uniqueid=ann%40example.org"},
      {2, QString("a&b#c d@x.org"), base + "2&uniqueid=a%26b%23c+d%40x.org"},
      {2, QString("k.-_*~é"), base + "2&uniqueid=k.-_*%7E%C3%A9"},
  };
  for (const Case& c : cases) EXPECT_EQ(MessageDialog::scoreboardLink(c.level, c.user), c.expected);
}

TEST_F(DialogTest, CongratulationLinksTheCurrentPlayersScoreboard) {
  UrlCatcher catcher;
  auto clickLink = [](QDialog& dialog) {
    QLabel* line = dialog.findChildren<QLabel*>().last();
    QTest::mouseClick(line, Qt::LeftButton, {}, line->rect().center());
    DialogDriver::click(dialog, "Close");
  };

  // The fixture has cleared the loader, so there is no current player and the link carries just
  // the level.
  DialogDriver::onNextModal(clickLink);
  MessageDialog(&parent, 0).open("0 hours 0 minutes 9 seconds", "", 1);

  // Written before the loader is made, so the file is there whenever the loader reads it. Of this
  // line, only the part between the star and the colon shows up in the link.
  work.write("games/ident", "*a&b#c@x.org:0123abcd\n");
  Game::loader = std::make_unique<ResourceLoader>();
  DialogDriver::onNextModal(clickLink);
  MessageDialog(&parent, 0).open("0 hours 0 minutes 9 seconds", "", 2);

  ASSERT_EQ(catcher.urls.size(), 2);
  EXPECT_EQ(catcher.urls[0].toString(QUrl::FullyEncoded), Constants::gameScoreboardURL() + "?game_level=1");
  EXPECT_EQ(catcher.urls[1].query(QUrl::FullyEncoded), "game_level=2&uniqueid=a%26b%23c%40x.org");
  // An unencoded # would end the query and push the rest of the user's id into the fragment.
  EXPECT_TRUE(catcher.urls[1].fragment().isEmpty());
}

}  // namespace

namespace {

// The style caches its pictures of buttons and frames under the palette's
// identity: dialogs that each made a palette of their own left a new set in
// the cache with every prompt.
TEST_F(DialogTest, EveryDialogSharesOnePalette) {
  QList<qint64> keys;
  auto record = [&keys](QDialog& dialog) {
    // Copies of one palette share a cache key, while a palette built or changed separately gets
    // its own, so equal keys mean one shared palette.
    keys << dialog.palette().cacheKey();
    for (QWidget* control : dialog.findChildren<QWidget*>()) keys << control->palette().cacheKey();
    EXPECT_EQ(dialog.palette().color(QPalette::Window), Constants::dialog_background);
    DialogDriver::click(dialog, dialog.findChildren<QPushButton*>().last()->text());
  };
  // Two rounds compare each kind of dialog with a later instance of itself as well as with the
  // other kind.
  for (int i = 0; i < 2; ++i) {
    DialogDriver::onNextModal(record);
    PromptDialog(&parent).open(QString("Quit Game"), "Are you sure you want to quit this game?");
    DialogDriver::onNextModal(record);
    MessageDialog(&parent).open(QString("Error"), QString("Denied"));
  }
  ASSERT_FALSE(keys.isEmpty());
  // Every key equals the first exactly when the first one's count is the size of the list.
  EXPECT_EQ(keys.count(keys.first()), keys.size());
}

}  // namespace

namespace {

// The style lightened the Ok button's colour into a pale gradient under a
// black label that was hard to read.
TEST_F(DialogTest, OkIsPaintedInTheDialogsColourWithAWhiteLabel) {
  struct Case {
    const char* what;
    std::function<void()> open;
  };
  // Each dialog is wrapped in a function, so that the loop can register its handler before the
  // dialog opens and blocks.
  const Case cases[] = {
      {"print level selection", [this] { PrintSelectionDialog(&parent).open(); }},
      {"challenge dialog", [this] { ChallengeGameDialog(&parent).open(QString(), "1", 0); }},
  };
  const QRgb colour = qRgb(75, 63, 131);  // the dialog colour, cell_foreground
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QImage picture;
    DialogDriver::onNextModal([&picture](QDialog& dialog) {
      // Grabbed while the dialog is open, as the button may be gone once open returns. RGB32 gives
      // plain pixel values to compare.
      picture = DialogDriver::button(dialog, "Ok")->grab().toImage().convertToFormat(QImage::Format_RGB32);
      DialogDriver::click(dialog, "Cancel");
    });
    c.open();
    ASSERT_FALSE(picture.isNull());
    // The columns tested are 4 to 6 from the left edge and their mirror images: for a button 80
    // wide, 4, 5, 6 and 73, 74, 75.
    const int w = picture.width(), h = picture.height();
    // The body beside the label, inside the frame, from top to bottom.
    for (int y = 4; y < h - 4; ++y)
      for (int x : {4, 5, 6, w - 7, w - 6, w - 5})
        ASSERT_EQ(rgbText(picture.pixel(x, y)), rgbText(colour)) << "at " << x << "," << y;
    // The label: light strokes on the colour, some of them white.
    int white = 0;
    // A patch of 21 by 11 pixels around the centre, where the short label crosses it.
    for (int y = h / 2 - 5; y <= h / 2 + 5; ++y)
      for (int x = w / 2 - 10; x <= w / 2 + 10; ++x) {
        const QRgb p = picture.pixel(x, y);
        // Smoothed edges of white strokes blend from the button's colour toward white, so no
        // channel may drop below the background; a dark label would fail here.
        EXPECT_GE(qRed(p), qRed(colour));
        EXPECT_GE(qGreen(p), qGreen(colour));
        EXPECT_GE(qBlue(p), qBlue(colour));
        // Slightly under 255, because thin strokes may not reach full white after smoothing.
        if (qRed(p) >= 220 && qGreen(p) >= 220 && qBlue(p) >= 220) ++white;
      }
    EXPECT_GT(white, 0);
  }
}

}  // namespace
