// Compute and re-render jobs, the job channel and the large-stack threads they run on.
#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/fatal.h"
#include "compute/jobs.h"
#include "compute/stack_thread.h"
#include "data/builtin_models.h"
#include "data/input_form.h"

namespace {

using kestov::JobMessage;

// The built-in time_series model; the lookup result is dereferenced without a check, so these
// tests need that model to exist.
const kestov::BuiltinModel& time_series() {
  return *kestov::find_builtin_model("time_series")->model;
}

// The ar1_forecast worked example form; if it cannot be built, the test is marked failed and an
// empty form lets the caller go on.
kestov::CapabilityForm ar1_form() {
  std::optional<kestov::CapabilityForm> form = kestov::build_input_form("ar1_forecast");
  EXPECT_TRUE(form.has_value());
  return form.value_or(kestov::CapabilityForm{});
}

// The messages that arrive within a generous time, at least `count` of them.
std::vector<JobMessage> wait_for(kestov::JobReceiver& receiver, std::size_t count) {
  // Polls the receiver every 5 ms until `count` messages have come or 120 seconds pass, so it can
  // return fewer than asked for (callers check the size) or more, if one drain brings extra.
  std::vector<JobMessage> out;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (out.size() < count && std::chrono::steady_clock::now() < deadline) {
    for (JobMessage& m : receiver.drain()) out.push_back(std::move(m));
    if (out.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return out;
}

// start_compute_job runs the job on another thread, so the repaint counter is atomic; 7 is the
// request counter and true asks for the dark theme.
TEST(ComputeJob, SendsOneComputedMessageAndAsksForARepaint) {
  kestov::JobChannel channel = kestov::make_job_channel();
  std::atomic<int> repaints{0};
  kestov::ComputeJob job{channel.sender, ar1_form(), &time_series(), [&] { ++repaints; }, 7, true};
  ASSERT_TRUE(kestov::start_compute_job(std::move(job)));

  std::vector<JobMessage> messages = wait_for(channel.receiver, 1);
  ASSERT_EQ(messages.size(), 1u);
  auto* computed = std::get_if<JobMessage::Computed>(&messages[0].body);
  ASSERT_NE(computed, nullptr);
  EXPECT_EQ(computed->request_counter, 7u);
  EXPECT_TRUE(computed->dark);
  EXPECT_EQ(computed->view.outcome, "SOLVED") << computed->view.message;
  // The job must send the same request text as running the capability directly on the same form.
  EXPECT_EQ(computed->request_text, kestov::run_capability(time_series(), ar1_form()).request_text);
  ASSERT_EQ(computed->figures.size(), 2u);  // the worked example's two sweeps
  ASSERT_TRUE(computed->figures[0].image);
  // 1040 by 680 is the 520 by 340 figure drawn at scale 2.
  EXPECT_EQ(computed->figures[0].image->width, 1040u);  // the window's scale
  EXPECT_EQ(computed->figures[0].image->height, 680u);
  // The figures are drawn for the job's theme.
  const auto dark = kestov::render_svg_to_image(computed->figures[0].svg, true, 2.0f);
  ASSERT_TRUE(dark.has_value());
  EXPECT_TRUE(dark->pixels == computed->figures[0].image->pixels);

  // Waits up to 30 s for the first repaint, then another 50 ms so that a second repaint, if one
  // came, would be counted.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (repaints.load() == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(repaints.load(), 1);
  EXPECT_TRUE(channel.receiver.drain().empty());  // exactly one message
}

// compute_job called directly runs on this thread, so its message is already in the channel when
// it returns; a null repaint callback is accepted.
TEST(ComputeJob, UnsolvedResultHasNoFigures) {
  kestov::JobChannel channel = kestov::make_job_channel();
  kestov::CapabilityForm form = ar1_form();
  form.rows.at(1).value = "1.3";  // phi outside the stationary range
  kestov::compute_job(kestov::ComputeJob{channel.sender, form, &time_series(), nullptr, 3, false});
  std::vector<JobMessage> messages = channel.receiver.drain();
  ASSERT_EQ(messages.size(), 1u);
  const auto& computed = std::get<JobMessage::Computed>(messages[0].body);
  EXPECT_EQ(computed.view.outcome, "INVALID_INPUT");
  EXPECT_FALSE(computed.request_text.empty());
  // An invalid input still has a request text but gets no figures.
  EXPECT_TRUE(computed.figures.empty());
  EXPECT_EQ(computed.request_counter, 3u);
}

// Pack accessors that fail: on their first use on a thread (inside the computation), on the
// second (inside the figures), or with something other than a broken invariant.
thread_local int pack_calls = 0;
// Calls zu::fatal on the very first access to the pack, inside the computation.
const zu::ModelPack& fails_at_once() { zu::fatal("the bundled model data is valid: test"); }
// The first call on a thread returns the real pack and every later call on that thread is fatal;
// pack_calls is thread_local, so each thread starts again at 0.
const zu::ModelPack& fails_for_figures() {
  if (++pack_calls >= 2) zu::fatal("the bundled model data is valid: test");
  return time_series().pack();
}
// Fails with an exception that does not come from zu::fatal.
const zu::ModelPack& runs_out_of_memory() { throw std::bad_alloc(); }

TEST(ComputeJob, UnrecoverableErrorBecomesAnInternalErrorResult) {
  // The three broken models share the real model's name and record text and differ only in their
  // pack accessor.
  const kestov::BuiltinModel broken[] = {
      {"time_series", fails_at_once, time_series().record_text},
      {"time_series", fails_for_figures, time_series().record_text},
      {"time_series", runs_out_of_memory, time_series().record_text},
  };
  // A null model pointer is the fourth case and must give the same internal error result.
  std::vector<const kestov::BuiltinModel*> models = {&broken[0], &broken[1], &broken[2], nullptr};
  for (std::size_t i = 0; i < models.size(); ++i) {
    kestov::JobChannel channel = kestov::make_job_channel();
    int repaints = 0;
    // On a thread of its own, as the window runs it: the thread's pack_calls start at 0.
    std::optional<kestov::StackThread> thread = kestov::StackThread::start([&] {
      kestov::compute_job(kestov::ComputeJob{channel.sender, ar1_form(), models[i], [&] { ++repaints; }, 11, true});
    });
    ASSERT_TRUE(thread.has_value());
    // Joined before draining, so the job's single message is already in the channel.
    thread->join();
    std::vector<JobMessage> messages = channel.receiver.drain();
    ASSERT_EQ(messages.size(), 1u) << i;
    const auto& computed = std::get<JobMessage::Computed>(messages[0].body);
    EXPECT_EQ(computed.view.outcome, "INTERNAL_ERROR") << i;
    // Every field of the view is reset to empty, and the repaint callback is still called exactly
    // once, whichever way the job failed.
    EXPECT_EQ(computed.view.message, "This computation stopped unexpectedly. Try other inputs.");
    EXPECT_TRUE(computed.view.rows.empty());
    EXPECT_EQ(computed.view.procedure_line, "");
    EXPECT_TRUE(computed.view.assumptions.empty());
    EXPECT_FALSE(computed.view.explanation.has_value());
    EXPECT_EQ(computed.view.elapsed_ms, 0.0);
    EXPECT_FALSE(computed.view.solved);
    EXPECT_EQ(computed.request_text, "");
    EXPECT_TRUE(computed.figures.empty());
    EXPECT_EQ(computed.request_counter, 11u);
    EXPECT_TRUE(computed.dark);
    EXPECT_EQ(repaints, 1) << i;
  }
}

// The receiver is moved into an inner scope and destroyed there, so the channel has no receiver
// when the job sends.
TEST(ComputeJob, ClosedChannelDropsTheMessageQuietly) {
  kestov::JobChannel channel = kestov::make_job_channel();
  kestov::JobSender sender = channel.sender;
  { kestov::JobReceiver gone = std::move(channel.receiver); }
  int repaints = 0;
  kestov::compute_job(kestov::ComputeJob{sender, ar1_form(), &time_series(), [&] { ++repaints; }, 1, false});
  // The job still asks for a repaint even though its message could not be delivered.
  EXPECT_EQ(repaints, 1);
  // Once the receiver is gone, send reports failure by returning false.
  EXPECT_FALSE(sender.send(JobMessage{JobMessage::FiguresRerendered{}}));
}

// The light figures are drawn at scale 2; the second one is swapped for a view whose SVG cannot be
// drawn but which carries the first view's image.
TEST(RerenderJob, DrawsTheSameFiguresForTheNewTheme) {
  const kestov::ComputeResult result = kestov::run_capability(time_series(), ar1_form());
  std::vector<kestov::FigureView> light =
      kestov::build_figures(time_series().pack, result.request_text, false, 2.0f);
  ASSERT_EQ(light.size(), 2u);
  ASSERT_TRUE(light[0].image);
  light.pop_back();
  light.push_back(kestov::FigureView{"broken", "Broken", "Not drawable", "<svg", light[0].image});
  const std::shared_ptr<const kestov::FigureImage> light_image = light[0].image;

  kestov::JobChannel channel = kestov::make_job_channel();
  int repaints = 0;
  // Called directly, so the rerender is done and its message sent when the call returns.
  kestov::figure_rerender_job(kestov::RerenderJob{channel.sender, light, [&] { ++repaints; }, 5, true});
  EXPECT_EQ(repaints, 1);
  std::vector<JobMessage> messages = channel.receiver.drain();
  ASSERT_EQ(messages.size(), 1u);
  const auto& rerendered = std::get<JobMessage::FiguresRerendered>(messages[0].body);
  EXPECT_EQ(rerendered.request_counter, 5u);
  EXPECT_TRUE(rerendered.dark);
  ASSERT_EQ(rerendered.figures.size(), 2u);
  EXPECT_EQ(rerendered.figures[0].slug, light[0].slug);
  EXPECT_EQ(rerendered.figures[0].svg, light[0].svg);
  ASSERT_TRUE(rerendered.figures[0].image);
  EXPECT_EQ(rerendered.figures[0].image->width, 1040u);
  // The dark drawing differs in its pixels from the light one it replaces.
  EXPECT_FALSE(rerendered.figures[0].image->pixels == light_image->pixels);
  EXPECT_EQ(light[0].image, light_image);  // the views it was given are not touched
  EXPECT_EQ(rerendered.figures[1].title, "Broken");
  EXPECT_FALSE(rerendered.figures[1].image);  // the old image goes with the failed drawing
}

// Eight threads each send 300 messages, encoding their sender and order in the counter as s * 1000
// + i; since i stays below 1000, sender 3's message 42 gives 3042, read back as 3042 / 1000 = 3
// and 3042 % 1000 = 42.
TEST(JobChannel, ManySendersOneReceiver) {
  constexpr int kSenders = 8;
  constexpr int kEach = 300;
  kestov::JobChannel channel = kestov::make_job_channel();
  std::vector<std::thread> senders;
  for (int s = 0; s < kSenders; ++s) {
    senders.emplace_back([sender = channel.sender, s] {
      for (int i = 0; i < kEach; ++i) {
        JobMessage m{JobMessage::FiguresRerendered{{}, static_cast<std::uint64_t>(s * 1000 + i), false}};
        EXPECT_TRUE(sender.send(std::move(m)));
      }
    });
  }
  // Drained while the senders run: nothing is lost or repeated, and each sender's messages
  // keep their order.
  std::vector<int> next(kSenders, 0);
  int received = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Drains without sleeping until all 2400 messages have come or 60 seconds pass.
  while (received < kSenders * kEach && std::chrono::steady_clock::now() < deadline) {
    for (const JobMessage& m : channel.receiver.drain()) {
      const std::uint64_t counter = std::get<JobMessage::FiguresRerendered>(m.body).request_counter;
      const int s = static_cast<int>(counter / 1000);
      ASSERT_LT(s, kSenders);
      // Each sender's messages must arrive in the order they were sent, with none repeated or
      // skipped.
      EXPECT_EQ(static_cast<int>(counter % 1000), next[s]);
      next[s] = static_cast<int>(counter % 1000) + 1;
      ++received;
    }
  }
  // The senders are joined only after draining, so sending and receiving overlap.
  for (std::thread& t : senders) t.join();
  EXPECT_EQ(received, kSenders * kEach);
  // Nothing beyond the 2400 messages is left in the channel.
  EXPECT_TRUE(channel.receiver.drain().empty());
}

TEST(StackThread, LargeStackAndContainedExceptions) {
  std::size_t stack = 0;
  std::optional<kestov::StackThread> t = kestov::StackThread::start([&] {
    pthread_attr_t attr;
    // If the stack size cannot be read, `stack` stays 0 and the check below fails.
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
      pthread_attr_getstacksize(&attr, &stack);
      pthread_attr_destroy(&attr);
    }
  });
  ASSERT_TRUE(t.has_value());
  t->join();
  EXPECT_GE(stack, kestov::kJobStackBytes);

  std::atomic<bool> after{false};
  // The exception thrown inside the thread's function is contained; joining it returns normally.
  std::optional<kestov::StackThread> thrower = kestov::StackThread::start([] { throw std::runtime_error("x"); });
  ASSERT_TRUE(thrower.has_value());
  thrower->join();  // the process goes on
  // A detached thread still starts and runs afterwards, showing that the thrown exception did not
  // stop the process.
  ASSERT_TRUE(kestov::start_detached_thread([&] { after = true; }));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!after && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(after);
}

}  // namespace
