// The resources compiled into the windowed program (the antenna picture,
// under ":/sloperwin") and the program icon.
#pragma once

#include <QIcon>

namespace sloperwin {

// Registers the compiled resources, so that ":/sloperwin/..." paths resolve.
// The linker would otherwise drop them from the static library, since no code
// refers to them by name. Call it before the first such path is read.
void initProgramResources();

// The program icon: the renderings of 16, 24, 32, 48, 128 and 256 pixels
// square (window/resources/icon/sloperwin-<size>.png), for the normal mode
// and the off state. The program carries their pixels built in, as runs of
// one colour, and fills the images only when a pixmap of the icon is first
// asked for: the X window system asks for every size when the window is
// created; a platform that shows no window icon (the offscreen one) never
// asks. Example: programIcon().pixmap(QSize(32, 32)) is the 32-pixel
// rendering unchanged; a request for 20 x 20 gives the 24-pixel rendering
// scaled down to 20 x 20.
QIcon programIcon();

}  // namespace sloperwin
