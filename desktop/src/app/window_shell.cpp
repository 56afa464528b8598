// The window shell on GLFW and OpenGL 3: window options and icon, the toolkit's platform and
// renderer layers, figure textures, and the event loop that draws frames only when needed.
#include "app/window_shell.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <GL/gl.h>
#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl3.h>
#include <stb_image.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "app/system_theme.h"
#include "data/program.h"

namespace embedded {
std::span<const unsigned char> window_icon();
}

namespace kestov {

namespace {

std::string g_glfw_error;

void remember_glfw_error(int code, const char* description) {
  g_glfw_error = description ? description : "error " + std::to_string(code);
}

class GlTextures final : public TextureApi {
 public:
  std::uintptr_t create(std::string_view name, std::uint32_t width, std::uint32_t height,
                        std::span<const std::uint8_t> rgba) override {
    (void)name;  // OpenGL textures have no names
    GLuint id = 0;
    glGenTextures(1, &id);
    if (id == 0) return 0;
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(width),
                 static_cast<GLsizei>(height), 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return id;
  }
  void destroy(std::uintptr_t id) override {
    const GLuint gl_id = static_cast<GLuint>(id);
    glDeleteTextures(1, &gl_id);
  }
};

void set_icon(GLFWwindow* window) {
  const std::span<const unsigned char> png = embedded::window_icon();
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h,
                                          &channels, 4);
  if (!pixels) return;  // a broken icon leaves the window without one of the program's own
  GLFWimage image{w, h, pixels};
  glfwSetWindowIcon(window, 1, &image);
  stbi_image_free(pixels);
}

// Tries a 3.2 core context, then whatever OpenGL 3.0 the system offers.
GLFWwindow* open_window(const std::string& title, const char** glsl) {
  const std::string app_id = application_id();
  glfwWindowHintString(GLFW_X11_CLASS_NAME, app_id.c_str());
  glfwWindowHintString(GLFW_X11_INSTANCE_NAME, app_id.c_str());
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 2);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
  *glsl = "#version 150";
  if (GLFWwindow* w = glfwCreateWindow(1320, 860, title.c_str(), nullptr, nullptr)) return w;
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_ANY_PROFILE);
  glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_FALSE);
  *glsl = "#version 130";
  return glfwCreateWindow(1320, 860, title.c_str(), nullptr, nullptr);
}

void repaint() { glfwPostEmptyEvent(); }

// The toolkit sees only which keys are down when a frame starts, so a key pressed and released
// between two frames (a quick tap while a frame is slow) would never reach it. Presses are noted
// as they come, and a press already released is shown to the next frame as held, with the Ctrl
// and Super state it was pressed with.
struct KeyTap {
  int key;
  bool ctrl;
  bool super;
};
std::vector<KeyTap> g_taps;

void note_key(GLFWwindow*, int key, int, int action, int mods) {
  if (action == GLFW_PRESS && key >= 0 && key < 512)
    g_taps.push_back({key, (mods & GLFW_MOD_CONTROL) != 0, (mods & GLFW_MOD_SUPER) != 0});
}

// Shows the taps to the frame about to start; returns the keys to release after it.
std::vector<int> replay_taps(ImGuiIO& io) {
  std::vector<int> replayed;
  for (const KeyTap& tap : g_taps) {
    if (io.KeysDown[tap.key]) continue;
    io.KeysDown[tap.key] = true;
    io.KeyCtrl = io.KeyCtrl || tap.ctrl;
    io.KeySuper = io.KeySuper || tap.super;
    replayed.push_back(tap.key);
  }
  g_taps.clear();
  return replayed;
}

}  // namespace

std::optional<std::string> run_window(StartOptions options, WindowRun run) {
  glfwSetErrorCallback(remember_glfw_error);
  if (!glfwInit()) return g_glfw_error.empty() ? std::string("the window system is not available") : g_glfw_error;
  const char* glsl = nullptr;
  GLFWwindow* window = open_window(window_title(), &glsl);
  if (!window) {
    std::string error = g_glfw_error.empty() ? std::string("no OpenGL 3 context") : g_glfw_error;
    glfwTerminate();
    return error;
  }
  glfwSetWindowSizeLimits(window, 760, 520, GLFW_DONT_CARE, GLFW_DONT_CARE);
  set_icon(window);
  glfwMakeContextCurrent(window);
  glfwSwapInterval(1);

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the program writes no files
  io.LogFilename = nullptr;
  glfwSetKeyCallback(window, note_key);  // the toolkit's platform layer calls it first
  ImGui_ImplGlfw_InitForOpenGL(window, true);
  ImGui_ImplOpenGL3_Init(glsl);

  GlTextures textures;
  GuiContext gui = default_gui_context();
  gui.textures = &textures;
  gui.repaint = repaint;
  follow_desktop_theme(options.theme, desktop_color_scheme_reader());
  {
    DesktopApp app = create_app(gui, std::move(options));
    const int frames_then_close = std::max(run.frames_then_close, 0);
    int frames_drawn = 0;
    int frames_left = 3;
    while (!glfwWindowShouldClose(window)) {
      if (frames_then_close > 0 || frames_left > 0) {
        glfwPollEvents();
      } else if (gui.animate) {
        glfwWaitEventsTimeout(1.0 / 30.0);
        frames_left = 1;
      } else {
        glfwWaitEvents();
        frames_left = 3;  // hover and focus changes settle over a few frames
      }
      // A frame whose boxes changed size is drawn again before it is shown.
      for (int pass = 0; pass < 6; ++pass) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplGlfw_NewFrame();
        if (io.DeltaTime <= 0.0f) io.DeltaTime = 1e-5f;
        const bool ctrl = io.KeyCtrl, super = io.KeySuper;
        const std::vector<int> replayed = replay_taps(io);
        ImGui::NewFrame();
        app_update(app, gui);
        ImGui::Render();
        for (int key : replayed) io.KeysDown[key] = false;
        io.KeyCtrl = ctrl;
        io.KeySuper = super;
        if (!gui.relayout) break;
      }
      int width = 0, height = 0;
      glfwGetFramebufferSize(window, &width, &height);
      glViewport(0, 0, width, height);
      const Palette& palette = palette_for(app.dark);
      glClearColor(palette.background.r / 255.0f, palette.background.g / 255.0f,
                   palette.background.b / 255.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
      glfwSwapBuffers(window);
      --frames_left;
      if (frames_then_close > 0 && ++frames_drawn >= frames_then_close) glfwSetWindowShouldClose(window, GLFW_TRUE);
    }
  }  // the application's textures go while the context exists

  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplGlfw_Shutdown();
  ImGui::DestroyContext();
  glfwDestroyWindow(window);
  glfwTerminate();
  return std::nullopt;
}

}  // namespace kestov
