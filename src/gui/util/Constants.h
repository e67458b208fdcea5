#pragma once

#include "gui/util/StyleConstants.h"
#include "gui/util/print/GridColumn.h"
#include "util/CoreConstants.h"

// The values that several parts of the game share: the plain ones of the core
// and the colours, sizes and fonts of the windows, under one name.
class Constants : public CoreConstants, public StyleConstants {
 public:
  Constants() = delete;

  // Left-aligned, default size, weight 1.
  static print::GridColumn getDefaultColumn();
};
