// The serial link library QXSerial as the tester-link programs reach it:
// loaded once by name and bound by ordinal. In a process that has loaded the
// library already (the main program) the load takes one more reference on
// that same module, so the ports it opened are the ones SndSignal finds.
#pragma once

#include "devlink.h"

#include <windows.h>

struct QxSerialImport {
    HMODULE hModule = nullptr;
    PFN_GetDevices GetDevices = nullptr;
    PFN_GetDevName GetDevName = nullptr;
    PFN_CreateDevice CreateDevice = nullptr;
    PFN_CloseDevice CloseDevice = nullptr;
    PFN_SndSignal SndSignal = nullptr;
    // Optional: without it a record counts as acknowledged once handed over.
    PFN_SignalsPending SignalsPending = nullptr;

    // Every export bound.
    bool IsBound() const {
        return hModule && GetDevices && GetDevName && CreateDevice && CloseDevice && SndSignal;
    }

    // The process's binding, made at the first call; IsBound() tells whether
    // the library was found with all its exports.
    static const QxSerialImport& Get();
};
