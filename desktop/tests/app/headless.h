// A toolkit context without a window for running the window's frames in tests: display size
// set, the program's fonts in one atlas shared by every context of the test process, the
// shell's key codes, and jobs recorded instead of started.
#pragma once

#include <imgui.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "app/fonts.h"
#include "compute/jobs.h"

namespace kestov_test {

// Textures as names and sizes; ids count up from 1.
class FakeTextures final : public kestov::TextureApi {
 public:
  struct Made {
    std::string name;
    std::uint32_t width, height;
  };
  std::uintptr_t create(std::string_view name, std::uint32_t width, std::uint32_t height,
                        std::span<const std::uint8_t>) override {
    made.push_back({std::string(name), width, height});
    ++live;
    return made.size();
  }
  void destroy(std::uintptr_t) override { --live; }
  std::vector<Made> made;
  int live = 0;
};

class Headless {
 public:
  Headless() {
    static ImFontAtlas* atlas = new ImFontAtlas();
    context_ = ImGui::CreateContext(atlas);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(1320.0f, 860.0f);
    io.DeltaTime = 1.0f / 60.0f;
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    kestov::use_shell_key_map();
    kestov::install_fonts();
    gui.textures = &textures;
    gui.start_compute = [this](kestov::ComputeJob job) { computes.push_back(std::move(job)); };
    gui.start_rerender = [this](kestov::RerenderJob job) { rerenders.push_back(std::move(job)); };
  }
  ~Headless() { ImGui::DestroyContext(context_); }
  Headless(const Headless&) = delete;
  Headless& operator=(const Headless&) = delete;

  // One frame of the application; the keys pressed for it are released afterwards.
  void frame(kestov::DesktopApp& app) {
    ImGui::NewFrame();
    kestov::app_update(app, gui);
    ImGui::Render();
    ImGuiIO& io = ImGui::GetIO();
    for (int key : pressed_) io.KeysDown[key] = false;
    pressed_.clear();
    io.KeyCtrl = false;
    io.MouseDown[0] = false;
  }
  void frames(kestov::DesktopApp& app, int n) {
    for (int i = 0; i < n; ++i) frame(app);
  }

  // Input for the next frame.
  void press(int key, bool ctrl = false) {
    ImGui::GetIO().KeysDown[key] = true;
    ImGui::GetIO().KeysDownDuration[key] = -1.0f;  // a new press even right after the last one
    ImGui::GetIO().KeyCtrl = ctrl;
    pressed_.push_back(key);
  }
  void press(ImGuiKey_ key, bool ctrl = false) { press(ImGui::GetIO().KeyMap[key], ctrl); }
  void type(std::string_view text) { ImGui::GetIO().AddInputCharactersUTF8(std::string(text).c_str()); }

  kestov::GuiContext gui;
  FakeTextures textures;
  std::vector<kestov::ComputeJob> computes;
  std::vector<kestov::RerenderJob> rerenders;

 private:
  ImGuiContext* context_;
  std::vector<int> pressed_;
};

}  // namespace kestov_test
