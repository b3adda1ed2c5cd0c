#pragma once

#include "style/DesktopMotion.h"

#include <functional>

class QObject;

namespace tavix {

// Asks gsettings for GNOME's `org.gnome.desktop.interface enable-animations`
// through the desktop's `readProgram`, without waiting for it; `answered` gets
// the answer once, later, in `context`'s thread (Unknown if gsettings is
// missing, fails or takes longer than `patienceMilliseconds`).
void askGnomeAnimations(QObject *context, std::function<void(DesktopMotion::GnomeAnswer)> answered,
                        int patienceMilliseconds = 3000);

} // namespace tavix
