#include "util/Trace.h"

#include <QString>
#include <iostream>

namespace trace {

void failure(std::string_view where, std::string_view what) {
  std::cerr << "pipwick: " << where << ": " << what << '\n';
}

void failure(std::string_view where, const QString& what) {
  failure(where, what.toStdString());
}

}  // namespace trace
