// Stand-in for the job module (job messages, the job channel, compute and re-render jobs) until
// it lands in compute/: the same names and shapes, kept small. Compute jobs run the capability
// and send no figures; re-render jobs send the figures back unchanged.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "compute/run_capability.h"
#include "data/input_form.h"

namespace kestov {

struct BuiltinModel;

// Rendered figure pixels: straight-alpha RGBA, row by row.
struct FigureImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgba;
};

struct FigureView {
  std::string slug;
  std::string title;
  std::string caption;
  std::string svg;
  std::shared_ptr<const FigureImage> image;  // none when the figure could not be rendered
};

struct Computed {
  ResultView view;
  std::string request_text;
  std::vector<FigureView> figures;
  std::uint64_t request_counter = 0;
  bool dark = false;
};

struct FiguresRerendered {
  std::vector<FigureView> figures;
  std::uint64_t request_counter = 0;
  bool dark = false;
};

using JobMessage = std::variant<Computed, FiguresRerendered>;

struct JobQueue;

// The sending end of the job channel: copied into every job; sending never blocks.
class JobSender {
 public:
  void send(JobMessage message) const;

 private:
  friend std::pair<JobSender, class JobReceiver> make_job_channel();
  std::shared_ptr<JobQueue> queue_;
};

// The one receiving end: never blocks.
class JobReceiver {
 public:
  std::optional<JobMessage> try_receive();

 private:
  friend std::pair<JobSender, JobReceiver> make_job_channel();
  std::shared_ptr<JobQueue> queue_;
};

std::pair<JobSender, JobReceiver> make_job_channel();

struct ComputeJob {
  JobSender sender;
  CapabilityForm form;
  const BuiltinModel* model = nullptr;
  void (*repaint)() = nullptr;
  std::uint64_t request_counter = 0;
  bool dark = false;
};

struct RerenderJob {
  JobSender sender;
  std::vector<FigureView> figures;
  void (*repaint)() = nullptr;
  std::uint64_t request_counter = 0;
  bool dark = false;
};

void compute_job(ComputeJob job);
void figure_rerender_job(RerenderJob job);

// Runs `body` on a new detached thread with a 64 MiB stack; false when the thread could not
// be started.
bool start_detached_thread(std::function<void()> body);

}  // namespace kestov
