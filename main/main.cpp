// ZodovMDI: the program's entry, its one application object and its
// version block.
#include "zodovmdi.h"

#include "zodovmdi_usage.h"

#include "display/display.h"
#include "mfc/program_options.h"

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
    // --help and an unknown option are answered before anything is touched.
    if (const int status = qx::AnswerProgramOptions(argc, argv, kZodovMDIUsage, true); status >= 0)
        return status;
    // The windows show through SDL2; without a display the program says so
    // and ends (QX_DISPLAY=headless runs it without windows, as tests do).
    qx::display::ChooseBackend();
    return AfxWinMain(argc, argv);
}
