// Compute and re-render jobs, and the channel they report over.
#include "compute/jobs.h"

#include <deque>
#include <exception>
#include <mutex>

#include "compute/error_report.h"
#include "compute/stack_thread.h"
#include "data/builtin_models.h"
#include "engine/outcome.h"
#include "runtime/messages.h"

namespace kestov {

// The state one channel shares: the deque and the open flag are touched only under the mutex.
// `open` turns false once, when the receiver closes, and never turns true again.
struct JobQueue {
  std::mutex mutex;
  std::deque<JobMessage> messages;
  bool open = true;
};

bool JobSender::send(JobMessage message) const {
  // A default-constructed sender that make_job_channel never filled has no queue and drops every
  // message.
  if (!queue_) return false;
  const std::lock_guard<std::mutex> lock(queue_->mutex);
  // Once the receiver has closed, sends are refused, so nothing piles up in a queue that no one
  // drains.
  if (!queue_->open) return false;
  queue_->messages.push_back(std::move(message));
  return true;
}

JobReceiver& JobReceiver::operator=(JobReceiver&& other) noexcept {
  if (this != &other) {
    // The receiver's current channel is closed before it takes over other's queue. Its senders
    // then see that channel closed, and its waiting messages are dropped.
    close();
    queue_ = std::move(other.queue_);
  }
  return *this;
}

JobReceiver::~JobReceiver() { close(); }

void JobReceiver::close() {
  if (!queue_) return;
  std::deque<JobMessage> dropped;  // released outside the lock
  {
    const std::lock_guard<std::mutex> lock(queue_->mutex);
    queue_->open = false;
    // The messages leave the shared queue under the lock, but `dropped` destroys them only after
    // the block ends. Their strings and shared images are therefore freed while no sender is
    // waiting on the mutex.
    dropped.swap(queue_->messages);
  }
  // After this reset, the queue lives on only while some sender still holds it.
  queue_.reset();
}

std::vector<JobMessage> JobReceiver::drain() {
  std::deque<JobMessage> taken;
  if (queue_) {
    const std::lock_guard<std::mutex> lock(queue_->mutex);
    // One swap empties the shared queue, so a message sent after it waits for the next drain. The
    // deque's order is kept in the returned vector.
    taken.swap(queue_->messages);
  }
  return std::vector<JobMessage>(std::make_move_iterator(taken.begin()),
                                 std::make_move_iterator(taken.end()));
}

JobChannel make_job_channel() {
  JobSender sender;
  sender.queue_ = std::make_shared<JobQueue>();
  JobReceiver receiver;
  // Both ends hold the same queue. Only this friend function can build a receiver, because its
  // default constructor is private.
  receiver.queue_ = sender.queue_;
  return JobChannel{std::move(sender), std::move(receiver)};
}

ResultView stopped_computation_view() {
  ResultView view;
  // The outcome text is the engine's code for an internal error, so the page treats it like any
  // other unsolved outcome.
  view.outcome = std::string(zu::outcome_code_text(zu::OutcomeCode::InternalError));
  view.message = zu::msg(zu::Msg::JobStoppedUnexpectedly);
  view.elapsed_ms = 0.0;
  view.solved = false;
  return view;
}

namespace {

// Runs the computation and its figures into `computed`; may throw.
void compute_into(const ComputeJob& job, JobMessage::Computed& computed) {
  ComputeResult result = run_capability(*job.model, job.form);
  if (result.view.solved) {
    // The figures are built on this same thread right after the computation, which lets the figure
    // builder reuse the solved outcome. An unsolved result gets no figures.
    computed.figures = build_figures(job.model->pack, result.request_text, job.dark, kWindowFigureScale);
  }
  // The view and the request text are moved in only after the figures are built. If build_figures
  // throws, the catch path below replaces every field anyway.
  computed.view = std::move(result.view);
  computed.request_text = std::move(result.request_text);
}

}  // namespace

void compute_job(ComputeJob job) {
  JobMessage::Computed computed;
  // A null model counts as a stopped computation. The job still sends its one message, so the
  // window is not left waiting.
  bool stopped = job.model == nullptr;
  if (!stopped) {
    // A broken invariant (or memory running out) inside the computation gives a result that
    // says so, instead of a page that stays busy. Its text goes to the process's reporter of
    // such errors, as at the program's top level.
    try {
      compute_into(job, computed);
    } catch (const std::exception& e) {
      report_unrecoverable(e.what());
      stopped = true;
    } catch (...) {
      // An exception that is not a std::exception has no text to report, so only the stopped
      // result is sent.
      stopped = true;
    }
  }
  if (stopped) {
    computed.view = stopped_computation_view();
    // Whatever a throw left behind partly built is cleared, so a stopped result never carries
    // request text or figures.
    computed.request_text.clear();
    computed.figures.clear();
  }
  // The counter and the theme are copied on every path, so the window can check the message
  // against its current request.
  computed.request_counter = job.request_counter;
  computed.dark = job.dark;
  // The result of send is ignored. A closed channel means the receiver is gone, and the message is
  // simply dropped.
  job.sender.send(JobMessage{std::move(computed)});
  if (job.repaint) job.repaint();
}

void figure_rerender_job(RerenderJob job) {
  // Each image is replaced in place. A figure that cannot be drawn now has a null image, even if
  // it had one before.
  for (FigureView& f : job.figures) f.image = render_figure(f.svg, job.dark, kWindowFigureScale);
  job.sender.send(JobMessage{JobMessage::FiguresRerendered{std::move(job.figures), job.request_counter, job.dark}});
  if (job.repaint) job.repaint();
}

bool start_compute_job(ComputeJob job) {
  // When the system refuses the thread, the lambda and the job it holds are destroyed here and no
  // message is sent. The caller learns this only from the false result.
  return start_detached_thread([job = std::move(job)]() mutable { compute_job(std::move(job)); });
}

bool start_rerender_job(RerenderJob job) {
  return start_detached_thread([job = std::move(job)]() mutable { figure_rerender_job(std::move(job)); });
}

}  // namespace kestov
