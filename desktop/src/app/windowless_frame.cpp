// A window-less toolkit frame with the program's fonts.
#include "app/windowless_frame.h"

#include <imgui.h>

#include "app/fonts.h"
#include "app/math_ui.h"

namespace kestov {

namespace {

// Drops the context and makes the previous one current again, also when the body throws.
class ScopedContext {
 public:
  // The toolkit leaves a context that was current when another is created current, so the new
  // one is made current here.
  ScopedContext() : previous_(ImGui::GetCurrentContext()), context_(ImGui::CreateContext()) {
    ImGui::SetCurrentContext(context_);
  }
  ~ScopedContext() {
    if (ImGui::GetCurrentContext() == context_ && ImGui::GetFrameCount() > 0) ImGui::EndFrame();
    ImGui::DestroyContext(context_);
    ImGui::SetCurrentContext(previous_);
  }
  ScopedContext(const ScopedContext&) = delete;
  ScopedContext& operator=(const ScopedContext&) = delete;

 private:
  ImGuiContext* previous_;
  ImGuiContext* context_;
};

}  // namespace

void in_windowless_frame(const std::function<void(const MathFonts&)>& body) {
  ScopedContext scope;
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing is written to files
  io.LogFilename = nullptr;
  io.DisplaySize = ImVec2(1320.0f, 860.0f);  // the toolkit needs a display to start a frame
  install_fonts();
  ImGui::NewFrame();
  const UiMathFonts fonts;
  body(fonts);
  ImGui::Render();
}

}  // namespace kestov
