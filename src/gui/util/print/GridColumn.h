#pragma once

namespace print {

enum class HAlign { Default, Left, Center, Right };

// One column of a grid print. A size of -1 takes the widest cell's preferred
// width; a fixed size is in points. Weight shares out any spare width.
struct GridColumn {
  static constexpr int DEFAULT_SIZE = -1;

  HAlign align = HAlign::Left;
  int size = DEFAULT_SIZE;
  int weight = 0;
};

}  // namespace print
