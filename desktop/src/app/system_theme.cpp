// The desktop's colour-scheme preference read from the desktop portal through GDBus.
#include "app/system_theme.h"

#include <gio/gio.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "app/theme.h"

namespace kestov {

namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettingsInterface = "org.freedesktop.portal.Settings";
constexpr std::uint32_t kPrefersLight = 2;

// The unsigned number inside however many variant boxes: ReadOne answers (v), Read (v) with a
// further variant inside.
std::optional<std::uint32_t> unbox_number(GVariant* value) {
  GVariant* v = g_variant_ref(value);
  while (g_variant_is_of_type(v, G_VARIANT_TYPE_VARIANT)) {
    GVariant* inner = g_variant_get_variant(v);
    g_variant_unref(v);
    v = inner;
  }
  std::optional<std::uint32_t> out;
  if (g_variant_is_of_type(v, G_VARIANT_TYPE_UINT32)) out = g_variant_get_uint32(v);
  g_variant_unref(v);
  return out;
}

std::optional<std::uint32_t> call_settings(GDBusConnection* bus, const char* method, int timeout_ms,
                                           bool& unknown_method) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(
      bus, kPortalName, kPortalPath, kSettingsInterface, method,
      g_variant_new("(ss)", "org.freedesktop.appearance", "color-scheme"), G_VARIANT_TYPE("(v)"),
      G_DBUS_CALL_FLAGS_NO_AUTO_START, timeout_ms, nullptr, &error);
  if (!reply) {
    unknown_method = g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD);
    g_error_free(error);
    return std::nullopt;
  }
  GVariant* boxed = g_variant_get_child_value(reply, 0);
  std::optional<std::uint32_t> out = unbox_number(boxed);
  g_variant_unref(boxed);
  g_variant_unref(reply);
  return out;
}

// The whole conversation on the calling thread; each step may block, so it runs on a thread of
// its own (see portal_color_scheme).
std::optional<std::uint32_t> ask_portal(const std::string& address, int timeout_ms) {
  GError* error = nullptr;
  GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
      address.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  if (!bus) {
    g_error_free(error);
    return std::nullopt;
  }
  bool unknown_method = false;
  std::optional<std::uint32_t> scheme = call_settings(bus, "ReadOne", timeout_ms, unknown_method);
  if (!scheme && unknown_method) scheme = call_settings(bus, "Read", timeout_ms, unknown_method);
  g_dbus_connection_close_sync(bus, nullptr, nullptr);
  g_object_unref(bus);
  return scheme;
}

}  // namespace

bool system_theme_is_dark(const ColorSchemeReader& read) {
  const std::optional<std::uint32_t> scheme = read ? read() : std::nullopt;
  return scheme != kPrefersLight;
}

void follow_desktop_theme(const std::optional<std::string>& theme_option,
                          const ColorSchemeReader& read) {
  if (theme_option == "dark" || theme_option == "light") return;
  apply_theme(system_theme_is_dark(read));
}

std::optional<std::string> session_bus_address() {
  // Where the desktop puts it: the address it exports, else the user's bus socket. GIO's own
  // lookup would go on to launch a bus through X11 when there is neither.
  const char* exported = g_getenv("DBUS_SESSION_BUS_ADDRESS");
  if (exported && *exported) return std::string(exported);
  const char* runtime_dir = g_getenv("XDG_RUNTIME_DIR");
  if (!runtime_dir || !*runtime_dir) return std::nullopt;
  gchar* socket_path = g_build_filename(runtime_dir, "bus", nullptr);
  std::optional<std::string> out;
  if (g_file_test(socket_path, G_FILE_TEST_EXISTS) && !g_file_test(socket_path, G_FILE_TEST_IS_DIR) &&
      !g_file_test(socket_path, G_FILE_TEST_IS_REGULAR)) {
    gchar* escaped = g_dbus_address_escape_value(socket_path);
    out = std::string("unix:path=") + escaped;
    g_free(escaped);
  }
  g_free(socket_path);
  return out;
}

std::optional<std::uint32_t> portal_color_scheme(const std::string& address,
                                                 std::chrono::milliseconds timeout) {
  // Connecting and the bus's greeting have no timeout of their own, so the conversation runs on
  // a thread and the window waits only until the deadline; a late answer is dropped.
  struct Answer {
    std::mutex mutex;
    std::condition_variable done;
    bool ready = false;
    std::optional<std::uint32_t> scheme;
  };
  auto answer = std::make_shared<Answer>();
  const int timeout_ms = static_cast<int>(timeout.count());
  std::thread([answer, address, timeout_ms] {
    std::optional<std::uint32_t> scheme;
    try {
      scheme = ask_portal(address, timeout_ms);
    } catch (...) {  // no answer
    }
    std::lock_guard lock(answer->mutex);
    answer->scheme = scheme;
    answer->ready = true;
    answer->done.notify_one();
  }).detach();
  std::unique_lock lock(answer->mutex);
  if (!answer->done.wait_for(lock, timeout, [&] { return answer->ready; })) return std::nullopt;
  return answer->scheme;
}

ColorSchemeReader desktop_color_scheme_reader() {
  return [] () -> std::optional<std::uint32_t> {
    const std::optional<std::string> address = session_bus_address();
    if (!address) return std::nullopt;
    return portal_color_scheme(*address, std::chrono::milliseconds(300));
  };
}

}  // namespace kestov
