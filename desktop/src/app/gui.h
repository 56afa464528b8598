// What the window's drawing and jobs need of the window shell besides the toolkit's current
// context: GPU textures for figure images, the repaint request that jobs call from their
// threads, and the starters of job threads. The shell fills it with the real ones; headless
// tests with stand-ins.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace kestov {

struct ComputeJob;
struct RerenderJob;

// Makes and frees textures from straight-alpha RGBA pixels (linear filtering, clamped edges).
class TextureApi {
 public:
  virtual ~TextureApi() = default;
  // The toolkit's id of a new texture of `width` x `height` pixels, or 0 when none was made.
  virtual std::uintptr_t create(std::string_view name, std::uint32_t width, std::uint32_t height,
                                std::span<const std::uint8_t> rgba) = 0;
  virtual void destroy(std::uintptr_t id) = 0;
};

// An owned texture: freed with its handle. Move-only.
class Texture {
 public:
  Texture(TextureApi* api, std::uintptr_t id, std::uint32_t width, std::uint32_t height)
      : api_(api), id_(id), width_(width), height_(height) {}
  Texture(Texture&& other) noexcept { *this = std::move(other); }
  Texture& operator=(Texture&& other) noexcept;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  ~Texture() { release(); }

  std::uintptr_t id() const { return id_; }
  std::uint32_t width() const { return width_; }
  std::uint32_t height() const { return height_; }

 private:
  void release();
  TextureApi* api_ = nullptr;
  std::uintptr_t id_ = 0;
  std::uint32_t width_ = 0;
  std::uint32_t height_ = 0;
};

struct GuiContext {
  TextureApi* textures = nullptr;  // none: figures are kept without textures
  std::function<void()> repaint;   // asks the shell for a frame; safe from any thread
  // Start a job on a detached thread with a 64 MiB stack; a failed start drops the job.
  std::function<void(ComputeJob)> start_compute;
  std::function<void(RerenderJob)> start_rerender;
  std::function<void()> start_warm_up;  // runs warm_up_engine on its own thread
  // Set by a frame whose boxes changed their height: the shell draws the frame again before
  // showing it.
  bool relayout = false;
  // Set by a frame that shows something moving (a spinner): the shell draws again soon.
  bool animate = false;
};

// The context with the real job threads and no textures or repaint (the shell adds those).
GuiContext default_gui_context();

}  // namespace kestov
