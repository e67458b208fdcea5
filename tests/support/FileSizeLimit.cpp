/*
 * Forks a child that sends its standard error into a pipe, sets its limits and runs the given
 * function, while the parent collects the traces and then the exit status.
 */
#include "FileSizeLimit.h"

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>

#include <gtest/gtest.h>

ChildRun underFileSizeLimit(rlim_t bytes, const std::function<void()>& write, bool killedAtTheLimit) {
  ChildRun run;
  int traces[2];
  if (::pipe(traces) != 0) {
    ADD_FAILURE() << "no pipe";
    return run;
  }
  // Text still buffered at the fork could be written by both processes.
  std::fflush(stderr);
  const pid_t child = ::fork();
  if (child < 0) {
    ADD_FAILURE() << "cannot fork";
    return run;
  }
  if (child == 0) {
    // A pipe is no file: the limit does not cut the traces.
    ::dup2(traces[1], STDERR_FILENO);
    ::close(traces[0]);
    ::close(traces[1]);
    // When the signal is ignored, the write fails with an error instead.
    std::signal(SIGXFSZ, killedAtTheLimit ? SIG_DFL : SIG_IGN);
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    write();
    std::fflush(stderr);
    ::_exit(0);
  }
  ::close(traces[1]);
  char buffer[4096];
  // Read to the end before waiting: a child blocked on a full pipe would never exit.
  for (ssize_t got; (got = ::read(traces[0], buffer, sizeof buffer)) > 0;)
    run.traces.append(buffer, static_cast<std::size_t>(got));
  ::close(traces[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
  EXPECT_TRUE(run.killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "child status " << status;
  return run;
}
