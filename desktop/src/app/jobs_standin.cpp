// Stand-in for the job module: the channel, the two job bodies and the thread starter.
#include "app/jobs_standin.h"

#include <pthread.h>

#include <deque>
#include <mutex>

#include "base/fatal.h"

namespace kestov {

// Shared by every sender copy and the receiver; the mutex guards the deque of messages in arrival
// order.
struct JobQueue {
  std::mutex mutex;
  std::deque<JobMessage> messages;
};

void JobSender::send(JobMessage message) const {
  // A sender not made by make_job_channel has no queue and drops the message.
  if (!queue_) return;
  std::lock_guard lock(queue_->mutex);
  queue_->messages.push_back(std::move(message));
}

std::optional<JobMessage> JobReceiver::try_receive() {
  if (!queue_) return std::nullopt;
  std::lock_guard lock(queue_->mutex);
  // Returns at once when nothing is waiting, so the frame loop never blocks.
  if (queue_->messages.empty()) return std::nullopt;
  // Messages leave in the order they were sent.
  JobMessage m = std::move(queue_->messages.front());
  queue_->messages.pop_front();
  return m;
}

std::pair<JobSender, JobReceiver> make_job_channel() {
  // Both ends share one queue, which lives until the last sender or receiver holding it is gone.
  auto queue = std::make_shared<JobQueue>();
  JobSender sender;
  sender.queue_ = queue;
  JobReceiver receiver;
  receiver.queue_ = queue;
  return {sender, receiver};
}

void compute_job(ComputeJob job) {
  Computed message;
  try {
    ComputeResult result = run_capability(*job.model, job.form);
    message.view = std::move(result.view);
    message.request_text = std::move(result.request_text);
  } catch (const zu::FatalError&) {
    message.view = ResultView{};
    message.view.outcome = "INTERNAL_ERROR";
    message.view.message = "This computation stopped unexpectedly. Try other inputs.";
  }
  // The request counter and theme are copied back so the receiver can match the reply to the
  // request it answers.
  message.request_counter = job.request_counter;
  message.dark = job.dark;
  job.sender.send(std::move(message));
  // The repaint is asked for after sending, so the frame it wakes finds the message in the queue.
  if (job.repaint) job.repaint();
}

void figure_rerender_job(RerenderJob job) {
  job.sender.send(FiguresRerendered{std::move(job.figures), job.request_counter, job.dark});
  if (job.repaint) job.repaint();
}

namespace {

void* run_body(void* arg) {
  // Takes ownership of the heap function made by start_detached_thread, so it is freed whether the
  // body returns or throws.
  std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(arg));
  try {
    (*body)();
  } catch (...) {
    // An unrecoverable error ends this thread only.
  }
  return nullptr;
}

}  // namespace

bool start_detached_thread(std::function<void()> body) {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  // 64 << 20 bytes is 64 MiB.
  pthread_attr_setstacksize(&attr, std::size_t{64} << 20);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  auto* owned = new std::function<void()>(std::move(body));
  pthread_t thread;
  const bool started = pthread_create(&thread, &attr, run_body, owned) == 0;
  pthread_attr_destroy(&attr);
  // A thread that never started never runs run_body, so the function is freed here instead.
  if (!started) delete owned;
  return started;
}

}  // namespace kestov
