// Threads with a 64 MiB stack, the one way the desktop starts its worker threads (computations
// nest deeply). The body runs under a catch-all: whatever escapes it ends that thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>

namespace kestov {

inline constexpr std::size_t kJobStackBytes = std::size_t{64} * 1024 * 1024;

class StackThread {
 public:
  // Starts `body` on a new unnamed thread; none when the system refuses to start one, with the
  // system's error number in `*error` when `error` is given.
  static std::optional<StackThread> start(std::function<void()> body, int* error = nullptr);

  StackThread(StackThread&& other) noexcept;
  StackThread& operator=(StackThread&&) = delete;
  StackThread(const StackThread&) = delete;
  ~StackThread();  // joins a thread that was neither joined nor detached

  void join();
  void detach();

 private:
  StackThread() = default;
  alignas(8) unsigned char handle_[8] = {};
  bool joinable_ = false;
};

// Starts `body` on a detached thread; false when the system refused the thread.
bool start_detached_thread(std::function<void()> body);

}  // namespace kestov
