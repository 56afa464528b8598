// Computations and figure re-renders run as jobs, each on a thread of its own that sends
// exactly one JobMessage over the job channel and then asks the window to repaint. The window
// drains the channel every frame and keeps a message only when its request counter is the
// window's current one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "compute/figures.h"
#include "compute/run_capability.h"
#include "data/input_form.h"

namespace kestov {

struct BuiltinModel;

// The window shows figures at this scale (a 520 x 340 figure becomes 1040 x 680 pixels).
inline constexpr float kWindowFigureScale = 2.0f;

struct JobMessage {
  // A computation's result; figures only for a solved result, drawn for `dark`.
  struct Computed {
    ResultView view;
    std::string request_text;
    std::vector<FigureView> figures;
    std::uint64_t request_counter = 0;
    bool dark = false;
  };
  // The open page's figures drawn again for the theme `dark`.
  struct FiguresRerendered {
    std::vector<FigureView> figures;
    std::uint64_t request_counter = 0;
    bool dark = false;
  };
  std::variant<Computed, FiguresRerendered> body;
};

struct JobQueue;
struct JobChannel;

// The sending end of the job channel; copies share the channel. Sending never blocks.
class JobSender {
 public:
  // False, with the message dropped, when the receiver no longer exists.
  bool send(JobMessage message) const;

 private:
  friend JobChannel make_job_channel();
  std::shared_ptr<JobQueue> queue_;
};

// The one receiving end; when it goes, the channel closes and waiting messages are dropped.
class JobReceiver {
 public:
  JobReceiver(JobReceiver&&) noexcept = default;
  JobReceiver& operator=(JobReceiver&&) noexcept;
  JobReceiver(const JobReceiver&) = delete;
  JobReceiver& operator=(const JobReceiver&) = delete;
  ~JobReceiver();

  // Every waiting message, in the order they were sent; never waits.
  std::vector<JobMessage> drain();

 private:
  friend JobChannel make_job_channel();
  JobReceiver() = default;
  void close();
  std::shared_ptr<JobQueue> queue_;
};

// One unbounded channel: many senders, one receiver.
struct JobChannel {
  JobSender sender;
  JobReceiver receiver;
};
JobChannel make_job_channel();

// Asks the window for a new frame; called from job threads, so it must be safe from any thread.
using RepaintRequest = std::function<void()>;

// What a compute job owns.
struct ComputeJob {
  JobSender sender;
  CapabilityForm form;                  // a full copy of the page's form
  const BuiltinModel* model = nullptr;  // an entry of the built-in model table (null: the job stops)
  RepaintRequest repaint;
  std::uint64_t request_counter = 0;    // the window's counter after it was raised for this job
  bool dark = false;                    // the theme when the job was started
};

// What a figure re-render job owns.
struct RerenderJob {
  JobSender sender;
  std::vector<FigureView> figures;  // copies: texts copied, images shared
  RepaintRequest repaint;
  std::uint64_t request_counter = 0;  // the window's current counter
  bool dark = false;                  // the theme just switched to
};

// Computes the form and, for a solved result, its figures (on this thread, so the figures
// reuse the solved outcome); sends Computed, then asks for a repaint. An unrecoverable error
// in either step gives the INTERNAL_ERROR result "This computation stopped unexpectedly. Try
// other inputs." with no request text and no figures. A closed channel drops the message.
void compute_job(ComputeJob job);

// Draws the figures again for the job's theme (a figure that cannot be drawn loses its image),
// sends FiguresRerendered, then asks for a repaint.
void figure_rerender_job(RerenderJob job);

// The result a compute job reports after an unrecoverable error.
ResultView stopped_computation_view();

// Run the jobs on detached threads with a 64 MiB stack; false when the system refused the
// thread (no message will come).
bool start_compute_job(ComputeJob job);
bool start_rerender_job(RerenderJob job);

}  // namespace kestov
