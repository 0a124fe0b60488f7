// Zodov_on_PC: the program's entry, its one application object and its
// version block.
#include "hxctrlapp.h"

#include "display/display.h"

#include <windows.h>

CHxctrlApp theApp;

QX_VERSION_INFO({
    .fileVersion = {1, 0, 0, 1},
    .productVersion = {1, 0, 0, 1},
    .FileVersion = u"1.0.0.1",
    .ProductVersion = u"1.0.0.1",
    .ProductName = u"Zodov on PC",
    .CompanyName = u"Tarvo GmbH Vornel",
    .FileDescription = u"Remote operation of Zodov testers",
    .OriginalFilename = u"Zodov_on_PC.exe",
    .InternalName = u"Zodov_on_PC",
});

int main(int argc, char** argv) {
    // The windows show through SDL2; without a display the program says so
    // and ends (QX_DISPLAY=headless runs it without windows, as tests do).
    qx::display::ChooseBackend();
    return AfxWinMain(argc, argv);
}
