// Ties the running program to its launcher and icon on the desktop.
#pragma once

namespace pulsedisc {

// The reverse-DNS name of the launcher, the icon and the metainfo.
inline constexpr const char* DesktopId = PULSEDISC_APP_ID;

// The window icon and the launcher name (Wayland matches windows to launchers by it).
void ApplyDesktopIdentity();

}  // namespace pulsedisc
