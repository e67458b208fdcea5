#pragma once

#include <sys/resource.h>
#include <functional>
#include <string>

// Runs `write` in a child process whose files cannot grow past `bytes`: each
// write beyond that fails, as on a full disk. With `killedAtTheLimit` the first
// such write kills the child instead, as if the game were stopped in the
// middle of writing. The child's traces come back.
struct ChildRun {
  bool killed = false;
  std::string traces;
};
ChildRun underFileSizeLimit(rlim_t bytes, const std::function<void()>& write, bool killedAtTheLimit = false);
