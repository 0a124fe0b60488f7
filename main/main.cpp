// ZodovMDI: the program's entry, its one application object and its
// version block.
#include "zodovmdi.h"

#include "display/display.h"

#include <windows.h>

CZodovMDIApp theApp;

QX_VERSION_INFO({
    .fileVersion = {3, 44, 0, 1},
    .productVersion = {3, 44, 0, 1},
    .FileVersion = u"3.44.0.1",
    .ProductVersion = u"3.44.0.1",
    .ProductName = u"Quorix",
    .CompanyName = u"Tarvo GmbH Vornel",
    .FileDescription = u"Quorix trace and result viewer",
    .OriginalFilename = u"ZodovMDI.exe",
    .InternalName = u"ZodovMDI",
});

int main(int argc, char** argv) {
    // On a desktop the windows show through SDL2; headless otherwise
    // (QX_DISPLAY=headless keeps a run headless on a desktop too).
    qx::display::ChooseBackend();
    return AfxWinMain(argc, argv);
}
