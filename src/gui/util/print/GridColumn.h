#pragma once

#include <QStringView>
#include <vector>

namespace print {

enum class HAlign { Default, Left, Center, Right };
enum class VAlign { Default, Top, Center, Bottom };

// One column of a grid print. A size of -1 takes the widest cell's preferred
// width; a fixed size is in points. Weight shares out any spare width.
struct GridColumn {
  static constexpr int DEFAULT_SIZE = -1;

  HAlign align = HAlign::Left;
  int size = DEFAULT_SIZE;
  int weight = 0;

  // Columns written as "C:90, C:30, 30": commas between columns, "C:" for a
  // centred column, the number a fixed width in points. Empty when the text
  // is not of that form.
  static std::vector<GridColumn> parse(QStringView text);
};

}  // namespace print
