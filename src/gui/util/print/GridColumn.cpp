/*
 * Reads grid columns from text, one comma-separated part for each.
 */
#include "gui/util/print/GridColumn.h"

#include <QList>
#include <QString>

namespace print {

std::vector<GridColumn> GridColumn::parse(QStringView text) {
  std::vector<GridColumn> columns;
  for (QStringView part : text.split(u',')) {
    part = part.trimmed();
    GridColumn column;
    if (part.startsWith(u"C:")) {
      column.align = HAlign::Center;
      part = part.mid(2).trimmed();
    }
    bool ok = false;
    column.size = part.toInt(&ok);
    // One bad or negative part voids the whole list, so DEFAULT_SIZE cannot be written as a
    // number.
    if (!ok || column.size < 0) return {};
    columns.push_back(column);
  }
  return columns;
}

}  // namespace print
