// The desktop's light or dark preference: where Linux desktops publish it (the desktop portal's
// settings on the session bus) and the theme the window takes from it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kestov {

// The portal's color-scheme value: 0 no preference, 1 dark, 2 light (other values may come).
// Nothing when no portal answered.
using ColorSchemeReader = std::function<std::optional<std::uint32_t>()>;

// The theme of a window started without --theme: dark unless the desktop states light, so also
// dark when nobody answers or the desktop has no preference.
bool system_theme_is_dark(const ColorSchemeReader& read);

// Before create_app in the window's toolkit context: unless the --theme value is exactly "dark"
// or "light", installs the theme the desktop prefers into the toolkit's style, which create_app
// then takes as the theme in force. The desktop is not asked when --theme decides.
void follow_desktop_theme(const std::optional<std::string>& theme_option,
                          const ColorSchemeReader& read);

// The session bus's address as the desktop gives it (DBUS_SESSION_BUS_ADDRESS, else the socket
// "bus" in XDG_RUNTIME_DIR), or nothing when there is none: no bus is ever launched for it.
std::optional<std::string> session_bus_address();

// Asks the portal on the bus at `address` for org.freedesktop.appearance color-scheme (ReadOne,
// then Read for older portals), without starting any service. Answers within about `timeout`:
// a bus or portal that is slower counts as no answer.
std::optional<std::uint32_t> portal_color_scheme(const std::string& address,
                                                 std::chrono::milliseconds timeout);

// The reader the window uses: the portal on the session bus, 300 ms at most.
ColorSchemeReader desktop_color_scheme_reader();

}  // namespace kestov
