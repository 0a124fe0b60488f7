#include "qxserialimport.h"

namespace {

template <typename Fn> void BindOrdinal(HMODULE module, WORD ordinal, Fn& slot) {
    slot = reinterpret_cast<Fn>(GetProcAddress(module, MAKEINTRESOURCEA(ordinal)));
}

QxSerialImport Bind() {
    QxSerialImport dll;
    dll.hModule = LoadLibraryW(u"QXSerial.dll");
    if (!dll.hModule) return dll;
    BindOrdinal(dll.hModule, DEVLINK_ORD_GETDEVICES, dll.GetDevices);
    BindOrdinal(dll.hModule, DEVLINK_ORD_GETDEVNAME, dll.GetDevName);
    BindOrdinal(dll.hModule, DEVLINK_ORD_CREATEDEVICE, dll.CreateDevice);
    BindOrdinal(dll.hModule, DEVLINK_ORD_CLOSEDEVICE, dll.CloseDevice);
    BindOrdinal(dll.hModule, DEVLINK_ORD_SNDSIGNAL, dll.SndSignal);
    BindOrdinal(dll.hModule, DEVLINK_ORD_SIGNALSPENDING, dll.SignalsPending);
    return dll;
}

} // namespace

// The library stays loaded for the rest of the process: the link's records
// arrive on its threads until the last device is closed.
const QxSerialImport& QxSerialImport::Get() {
    static const QxSerialImport dll = Bind();
    return dll;
}
