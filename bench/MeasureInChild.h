#pragma once
// A measurement in a process of its own (a fork): it starts from the
// memory the benchmark holds now, and what it takes leaves with it.
#include <sys/wait.h>
#include <unistd.h>

#include <type_traits>

// Runs `measure` in a child and returns the figures it gave (plain bytes,
// through a pipe), or `failed` when it gave none.
template <typename Figures, typename Measure>
Figures MeasureInChild(Measure measure, const Figures& failed) {
  static_assert(std::is_trivially_copyable<Figures>::value, "the figures cross a pipe as bytes");
  int channel[2];
  if (pipe(channel) != 0) return failed;
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    const Figures figures = measure();
    _exit(write(channel[1], &figures, sizeof figures) == ssize_t(sizeof figures) ? 0 : 1);
  }
  close(channel[1]);
  Figures figures = failed;
  if (child < 0 || read(channel[0], &figures, sizeof figures) != ssize_t(sizeof figures)) figures = failed;
  close(channel[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  return figures;
}
