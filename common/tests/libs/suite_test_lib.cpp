// A small library of the suite for the binder tests, built three times: with
// the program's interface version, with a newer one, and without "Version".
#include <windows.h>

#ifndef TEST_LIB_VERSION
#define TEST_LIB_VERSION 0x3002Cu
#endif

#ifndef TEST_LIB_NO_VERSION
extern "C" QX_EXPORT DWORD WINAPI Version() {
    return TEST_LIB_VERSION;
}
#endif

extern "C" QX_EXPORT int WINAPI Answer() {
    return 42;
}
