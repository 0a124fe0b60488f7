// Zodov_on_PC: the program's entry, its one application object and its
// version block.
#include "hxctrlapp.h"

#include "display/display.h"
#include "mfc/program_options.h"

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

const char kUsage[] = "usage: Zodov_on_PC [/B<port>:<baud>] [/C<port>:<divisor>] [/T<port>:<log mask>]\n"
                      "Zodov on PC: operates a Zodov tester from the PC. It asks for the tester's\n"
                      "COM port, then shows the tester's display and keypad and keeps the\n"
                      "screenshots and measurement protocols it receives.\n"
                      "The serial link reads its options per COM port from the command line:\n"
                      "/B<port>:<baud>, /C<port>:<divisor> and /T<port>:<log mask> (/B3:57600).\n"
                      "  -h, --help  show this and end\n"
                      "Without a display the program says so and ends with status 1;\n"
                      "QX_DISPLAY=headless runs it without windows.\n";

int main(int argc, char** argv) {
    // --help and an unknown option are answered before anything is touched.
    if (const int status = qx::AnswerProgramOptions(argc, argv, kUsage, false); status >= 0) return status;
    // The windows show through SDL2; without a display the program says so
    // and ends (QX_DISPLAY=headless runs it without windows, as tests do).
    qx::display::ChooseBackend();
    return AfxWinMain(argc, argv);
}
