// Starting threads with a large stack through the system's thread interface.
#include "compute/stack_thread.h"

#include <pthread.h>

#include <cstring>
#include <memory>

namespace kestov {

namespace {

// StackThread keeps the handle in 8 raw bytes that are copied in and out with memcpy. This check
// stops a build where pthread_t would not fit in them.
static_assert(sizeof(pthread_t) <= 8, "the handle storage holds a pthread_t");

void* run_body(void* arg) {
  // The thread takes over the heap function that start handed it. That function is freed when
  // run_body returns, whether or not the body threw.
  std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(arg));
  try {
    (*body)();
  } catch (...) {
    // Ends this thread only; a job that must report its failure catches it itself.
  }
  return nullptr;
}

// memcpy rebuilds the handle from the bytes without reading the byte array as a pthread_t.
pthread_t handle_of(const unsigned char* storage) {
  pthread_t t;
  std::memcpy(&t, storage, sizeof t);
  return t;
}

}  // namespace

std::optional<StackThread> StackThread::start(std::function<void()> body, int* error) {
  pthread_attr_t attr;
  int rc = pthread_attr_init(&attr);
  if (rc != 0) {
    if (error) *error = rc;
    return std::nullopt;
  }
  // The body moves to the heap so it outlives this call. start keeps owning it until
  // pthread_create succeeds, so a refused thread frees it here.
  auto owned = std::make_unique<std::function<void()>>(std::move(body));
  pthread_t t;
  rc = pthread_attr_setstacksize(&attr, kJobStackBytes);
  // A stack size the system rejects ends here with no thread created, and it is reported the same
  // way as a refused thread.
  if (rc == 0) rc = pthread_create(&t, &attr, run_body, owned.get());
  // POSIX lets the attributes be destroyed once the thread is created, with no effect on the
  // thread.
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    if (error) *error = rc;
    return std::nullopt;
  }
  owned.release();  // the thread owns it now
  StackThread thread;
  std::memcpy(thread.handle_, &t, sizeof t);
  thread.joinable_ = true;
  return thread;
}

StackThread::StackThread(StackThread&& other) noexcept : joinable_(other.joinable_) {
  std::memcpy(handle_, other.handle_, sizeof handle_);
  // The moved-from object no longer joins in its destructor, so the thread is joined or detached
  // exactly once.
  other.joinable_ = false;
}

StackThread::~StackThread() { join(); }

void StackThread::join() {
  if (!joinable_) return;
  pthread_join(handle_of(handle_), nullptr);
  // Clearing the flag makes a second join, or the destructor, do nothing.
  joinable_ = false;
}

void StackThread::detach() {
  if (!joinable_) return;
  pthread_detach(handle_of(handle_));
  joinable_ = false;
}

bool start_detached_thread(std::function<void()> body) {
  std::optional<StackThread> t = StackThread::start(std::move(body));
  if (!t) return false;
  // Detaching before `t` is destroyed keeps its destructor from joining, so this call returns
  // without waiting for the body.
  t->detach();
  return true;
}

}  // namespace kestov
