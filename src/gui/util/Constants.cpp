/*
 * Fills the column's fields in their declared order: align, size, weight.
 */
#include "gui/util/Constants.h"

print::GridColumn Constants::getDefaultColumn() {
  return print::GridColumn{print::HAlign::Left, print::GridColumn::DEFAULT_SIZE, 1};
}
