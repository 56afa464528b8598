// The theme of a window started without --theme: the choice from the desktop's colour-scheme
// preference, and the reading of that preference from a portal stand-in on a private session bus.
#include "app/system_theme.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace {

using kestov::ColorSchemeReader;
using kestov::portal_color_scheme;
using kestov::system_theme_is_dark;

constexpr std::chrono::milliseconds kTimeout(300);

// Sets (or, with no value, removes) one environment variable for the life of the object, and
// puts back what was there before however the test ends.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* v = std::getenv(name)) saved_ = v;
    set(value);
  }
  ~ScopedEnv() { set(saved_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  void set(const std::optional<std::string>& value) {
    if (value) setenv(name_, value->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(SystemTheme, DarkUnlessTheDesktopStatesLight) {
  struct Row {
    std::optional<std::uint32_t> scheme;
    bool dark;
  };
  const Row rows[] = {
      {std::nullopt, true},  // no portal answered
      {0u, true},            // no preference
      {1u, true},            // dark
      {2u, false},           // light
      {3u, true},            // a value this program does not know
  };
  for (const Row& row : rows) {
    const ColorSchemeReader reader = [&] { return row.scheme; };
    EXPECT_EQ(system_theme_is_dark(reader), row.dark) << row.scheme.value_or(99);
  }
  EXPECT_TRUE(system_theme_is_dark(ColorSchemeReader()));
}

TEST(SystemTheme, NoBusAtAllIsDark) {
  EXPECT_EQ(portal_color_scheme("unix:path=/nonexistent/kestov-no-bus", kTimeout), std::nullopt);
  EXPECT_EQ(portal_color_scheme("not an address", kTimeout), std::nullopt);

  const ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kestov-no-bus");
  EXPECT_TRUE(system_theme_is_dark(kestov::desktop_color_scheme_reader()));
}

// Without an exported address the user's bus socket is used, and without that there is no bus:
// none is launched.
TEST(SystemTheme, SessionBusAddressNeverLaunchesABus) {
  ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/given");
  ScopedEnv runtime_dir("XDG_RUNTIME_DIR", std::nullopt);
  EXPECT_EQ(kestov::session_bus_address(), "unix:path=/run/given");
  address.set(std::nullopt);
  const std::string empty_dir = testing::TempDir();  // holds no "bus" socket
  runtime_dir.set(empty_dir);
  EXPECT_EQ(kestov::session_bus_address(), std::nullopt);
  runtime_dir.set(std::nullopt);
  EXPECT_EQ(kestov::session_bus_address(), std::nullopt);
  EXPECT_TRUE(system_theme_is_dark(kestov::desktop_color_scheme_reader()));
}

// A session bus of the test's own, stopped when the test ends.
class PrivateBus {
 public:
  PrivateBus() {
    FILE* out = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
    if (!out) return;
    char line[512];
    if (std::fgets(line, sizeof line, out)) address_ = line;
    if (std::fgets(line, sizeof line, out)) pid_ = static_cast<pid_t>(std::atol(line));
    pclose(out);
    while (!address_.empty() && (address_.back() == '\n' || address_.back() == '\r')) address_.pop_back();
  }
  ~PrivateBus() {
    if (pid_ > 0) kill(pid_, SIGTERM);
  }
  bool running() const { return pid_ > 0 && !address_.empty(); }
  const std::string& address() const { return address_; }

 private:
  std::string address_;
  pid_t pid_ = 0;
};

constexpr const char* kPortalXml = R"(<node><interface name="org.freedesktop.portal.Settings">
  <method name="ReadOne"><arg type="s" direction="in"/><arg type="s" direction="in"/>
    <arg type="v" direction="out"/></method>
  <method name="Read"><arg type="s" direction="in"/><arg type="s" direction="in"/>
    <arg type="v" direction="out"/></method></interface></node>)";
// An older portal: Read only, its value boxed once more.
constexpr const char* kOldPortalXml = R"(<node><interface name="org.freedesktop.portal.Settings">
  <method name="Read"><arg type="s" direction="in"/><arg type="s" direction="in"/>
    <arg type="v" direction="out"/></method></interface></node>)";

// The desktop portal's settings object, answering one colour scheme for the appearance key and
// an error for any other key; it runs its own main loop on a thread.
class PortalStandIn {
 public:
  PortalStandIn(const std::string& address, const char* xml, std::uint32_t scheme)
      : scheme_(scheme), context_(g_main_context_new()) {
    g_main_context_push_thread_default(context_);
    bus_ = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    if (bus_) {
      node_ = g_dbus_node_info_new_for_xml(xml, nullptr);
      static const GDBusInterfaceVTable vtable{&PortalStandIn::on_call, nullptr, nullptr, {}};
      registration_ = g_dbus_connection_register_object(bus_, "/org/freedesktop/portal/desktop",
                                                        node_->interfaces[0], &vtable, this,
                                                        nullptr, nullptr);
      GVariant* reply = g_dbus_connection_call_sync(
          bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
          "RequestName", g_variant_new("(su)", "org.freedesktop.portal.Desktop", 4u),
          G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
      if (reply) {
        owns_name_ = true;
        g_variant_unref(reply);
      }
    }
    g_main_context_pop_thread_default(context_);
    loop_ = g_main_loop_new(context_, FALSE);
    thread_ = std::thread([this] {
      g_main_context_push_thread_default(context_);
      g_main_loop_run(loop_);
      g_main_context_pop_thread_default(context_);
    });
  }
  ~PortalStandIn() {
    // Quit from inside the loop, so a quit before the loop started is not lost.
    g_main_context_invoke(context_, [](gpointer loop) -> gboolean {
      g_main_loop_quit(static_cast<GMainLoop*>(loop));
      return G_SOURCE_REMOVE;
    }, loop_);
    thread_.join();
    if (bus_) {
      if (registration_) g_dbus_connection_unregister_object(bus_, registration_);
      g_dbus_connection_close_sync(bus_, nullptr, nullptr);
      g_object_unref(bus_);
    }
    if (node_) g_dbus_node_info_unref(node_);
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
  }
  bool ready() const { return owns_name_ && registration_ != 0; }

 private:
  static void on_call(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                      const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                      gpointer self) {
    const gchar* space = nullptr;
    const gchar* key = nullptr;
    g_variant_get(parameters, "(&s&s)", &space, &key);
    if (std::string(space) != "org.freedesktop.appearance" || std::string(key) != "color-scheme") {
      g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.portal.Error.NotFound",
                                                 "no such setting");
      return;
    }
    GVariant* value = g_variant_new_uint32(static_cast<PortalStandIn*>(self)->scheme_);
    if (std::string(method) == "Read") value = g_variant_new_variant(value);
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", value));
  }

  std::uint32_t scheme_;
  GMainContext* context_;
  GMainLoop* loop_ = nullptr;
  GDBusConnection* bus_ = nullptr;
  GDBusNodeInfo* node_ = nullptr;
  guint registration_ = 0;
  bool owns_name_ = false;
  std::thread thread_;
};

TEST(SystemTheme, ReadsThePortalOnAPrivateSessionBus) {
  if (std::system("command -v dbus-daemon >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "dbus-daemon is not installed (scripts/setup installs it): no bus to read from";
  const PrivateBus bus;
  ASSERT_TRUE(bus.running()) << "dbus-daemon did not start a session bus";

  // No portal on the bus: no answer, and no service is started for it.
  EXPECT_EQ(portal_color_scheme(bus.address(), kTimeout), std::nullopt);

  struct Row {
    const char* xml;
    std::uint32_t scheme;
  };
  const Row rows[] = {{kPortalXml, 2}, {kPortalXml, 1}, {kPortalXml, 0}, {kOldPortalXml, 2},
                      {kOldPortalXml, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.xml == kPortalXml ? "ReadOne " : "Read only ") +
                 std::to_string(row.scheme));
    const PortalStandIn portal(bus.address(), row.xml, row.scheme);
    ASSERT_TRUE(portal.ready());
    EXPECT_EQ(portal_color_scheme(bus.address(), std::chrono::milliseconds(5000)), row.scheme);
    EXPECT_EQ(system_theme_is_dark([&] {
                return portal_color_scheme(bus.address(), std::chrono::milliseconds(5000));
              }),
              row.scheme != 2);
  }
}

}  // namespace
