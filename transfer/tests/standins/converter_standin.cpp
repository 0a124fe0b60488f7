// A stand-in of the configuration converter for the transfer tests: its
// answers are scripted through StandIn_* exports; CONVERTER_VERSION gives
// a library of another interface version.
#include "win/module_exports.h"

#include <windows.h>

#include <cstring>
#include <vector>

#ifndef CONVERTER_VERSION
#define CONVERTER_VERSION 0x3002C
#endif

namespace {

int g_needed = 0;
int g_result = 1;
std::vector<BYTE> g_report;
int g_converts = 0;
std::vector<BYTE> g_source; // the image ConvertCfg was asked to convert

DWORD BodyLength(const BYTE* image) {
    return DWORD(image[0]) | DWORD(image[1]) << 8 | DWORD(image[2]) << 16 | DWORD(image[3]) << 24;
}

} // namespace

extern "C" QX_EXPORT DWORD WINAPI Version() {
    return CONVERTER_VERSION;
}

extern "C" QX_EXPORT int WINAPI IsConvertNeeded(const BYTE* image, const BYTE* deviceInfo) {
    if (!image || !deviceInfo) return -1;
    return g_needed;
}

// Leaves the target as it is (the tester's configuration is the result) and
// fills the scripted report.
extern "C" QX_EXPORT int WINAPI ConvertCfg(const BYTE* image, BYTE* target, BYTE* report) {
    if (!image || !target || !report) return -1;
    ++g_converts;
    g_source.assign(image, image + 4 + BodyLength(image));
    if (!g_report.empty()) memcpy(report, g_report.data(), g_report.size());
    return g_result;
}

extern "C" QX_EXPORT void WINAPI StandIn_Script(int needed, int result, const BYTE* report,
                                                DWORD reportBytes) {
    g_needed = needed;
    g_result = result;
    if (report)
        g_report.assign(report, report + reportBytes);
    else
        g_report.clear();
}
extern "C" QX_EXPORT int WINAPI StandIn_Converts() {
    return g_converts;
}
