/*
 * Pins the values that Constants hands out: record sizes, web addresses, colours, fonts and the
 * default print column. The site and key come from environment variables that are read at first
 * use, so they are set while this file's globals are initialised, ahead of the tests. The other
 * expectations are fixed values that the rest of the program can rely on.
 */
#include <gtest/gtest.h>
#include <QFontInfo>

#include "gui/util/Constants.h"

namespace {

// The settings are read once, at first use: set them before anything runs.
const bool kSettings = [] {
  // The two trailing slashes are deliberate input: the site name has to come out with none, so
  // that adding a slash and a path never doubles it.
  qputenv("PIPWICK_SITE", "http://games.example.test//");
  qputenv("PIPWICK_REQUEST_KEY", "0123456789abcdef");
  return true;
}();

TEST(Constants, RecordAndLevels) {
  EXPECT_EQ(Constants::puzzleLength(), 92);
  EXPECT_EQ(Constants::GAME_DIFFICULTY[3], "Fiendish");
  EXPECT_EQ(Constants::GAME_NONE, -1);
  EXPECT_EQ(Constants::DEFAULT_GAME_RECORD.size(), 92);
}

TEST(Constants, EveryWebAddressIsFormedFromTheSiteSetting) {
  ASSERT_TRUE(kSettings);
  EXPECT_EQ(Constants::gameSiteName(), "http://games.example.test");
  EXPECT_EQ(Constants::hkey(), "0123456789abcdef");
  // Each address must join the site and its path with a slash and end in one.
  for (const QString& url :
       {Constants::gameDownloadURL(), Constants::gameScoreURL(), Constants::gameScoreboardURL(),
        Constants::gameWebHelpURL(), Constants::gameWebBannerURL()}) {
    EXPECT_TRUE(url.startsWith(Constants::gameSiteName() + "/")) << url.toStdString();
    EXPECT_TRUE(url.endsWith("/")) << url.toStdString();
  }
  EXPECT_EQ(Constants::gameDownloadURL(), "http://games.example.test/challenge/");
  EXPECT_EQ(Constants::gameScoreURL(), "http://games.example.test/uploadscore/");
}

TEST(Constants, SharedColours) {
  // Addresses are compared here, not values: these names refer to one and the same object. The
  // highlight is an object of its own that merely has an equal colour.
  EXPECT_EQ(&Constants::choice_cell_background, &Constants::cell_background);
  EXPECT_EQ(&Constants::choice_text_inactive, &Constants::cell_background);
  EXPECT_NE(&Constants::choice_highlight, &Constants::cell_background);
  EXPECT_EQ(Constants::choice_highlight, Constants::cell_background);
  EXPECT_EQ(Constants::board9x9_background, Constants::board4x4_background);
  EXPECT_EQ(Constants::board9x9_background, QColor(0, 0, 101));
  EXPECT_EQ(Constants::board3x3_background, Constants::board2x2_background);
  EXPECT_EQ(Constants::dialog_background, QColor(160, 160, 209));
}

TEST(Constants, Fonts) {
  // An empty family name and an omitted one both end up as Arial, and the style left out in the
  // second call defaults to bold.
  for (const QFont& font : {Constants::getFont(14, Constants::BOLD, ""), Constants::getFont(14)}) {
    EXPECT_EQ(font.family(), "Arial");
    EXPECT_EQ(font.pointSize(), 14);
    EXPECT_TRUE(font.bold());
  }
  const QFont japanese = Constants::getFont(42, Constants::NORMAL, "Japanese");
  // family() returns the name that was asked for, so this holds whether or not such a font is
  // installed; QFontInfo below reports the face actually used.
  EXPECT_EQ(japanese.family(), "Japanese");
  EXPECT_FALSE(japanese.bold());
  EXPECT_EQ(Constants::cell_large_font().pointSize(), 42);
  EXPECT_EQ(Constants::choice_font().pointSize(), 10);
  EXPECT_EQ(Constants::timer_font().pointSize(), 11);
  // "Arial" is served by a metric-compatible face through fontconfig.
  EXPECT_EQ(QFontInfo(Constants::score_font()).family(), "Liberation Sans");
}

TEST(Constants, DefaultPrintColumn) {
  const print::GridColumn column = Constants::getDefaultColumn();
  EXPECT_EQ(column.align, print::HAlign::Left);
  EXPECT_EQ(column.size, -1);
  EXPECT_EQ(column.weight, 1);
}

}  // namespace
