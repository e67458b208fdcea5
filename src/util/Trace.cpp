#include "util/Trace.h"

#include <QString>
#include <iostream>
#include <string>

namespace trace {

void failure(std::string_view where, std::string_view what) {
  // One write for the whole line: standard error is unbuffered, and a line in
  // pieces may be interleaved with other output.
  std::string line;
  line.reserve(where.size() + what.size() + 12);
  line.append("pipwick: ").append(where).append(": ").append(what).append(1, '\n');
  std::cerr.write(line.data(), static_cast<std::streamsize>(line.size()));
}

void failure(std::string_view where, const QString& what) {
  failure(where, what.toStdString());
}

}  // namespace trace
