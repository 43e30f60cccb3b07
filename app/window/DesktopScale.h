#pragma once
// How large the window opens on X11, where SDL2 leaves the desktop's scale
// to the program (on Wayland the compositor scales the window itself): the
// phone-shaped window keeps its size on the screen, in millimetres, at 96
// and at 192 dots an inch.
#include <optional>
#include <string>

namespace window {

// The desktop's pixels a point: GDK_SCALE when it is set (GTK's
// whole-number window scale), else Xft.dpi / 96 (the desktop's DPI, as
// GNOME, KDE and xrdb set it), else the X screen's own DPI / 96 (to the
// nearest eighth); from 1 to 4.
float DesktopScale(const std::optional<std::string>& gdkScale, std::optional<float> xftDpi,
                   std::optional<float> screenDpi);

// The Xft.dpi of an X resource database's text ("Xft.dpi:\t192\n..."), when it has one.
std::optional<float> XftDpi(const std::string& resources);

// The scale of the desktop SDL's video driver shows the game on (GDK_SCALE,
// the display's resources and its screen): 1 but on X11.
float DesktopScale();

}  // namespace window
