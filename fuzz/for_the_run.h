// What a fuzz target makes once and keeps for the whole run (a parent
// window, a printer, a control whose content each input replaces):
//
//   static Stage& stage = MakeForTheRun([] { return new Stage; });
//
// The objects are made with LeakSanitizer's tracking paused, so that neither
// they nor what they make then are reported as the leak of the input that
// happened to make them; they are scanned for pointers like any root, and
// whatever an input makes afterwards is tracked as usual. Without the
// sanitizer (the normal build) the pause is no call at all.
#pragma once

extern "C" void __lsan_disable() __attribute__((weak));
extern "C" void __lsan_enable() __attribute__((weak));

template <class Make> auto MakeForTheRun(Make make) {
    struct Paused {
        Paused() {
            if (__lsan_disable) __lsan_disable();
        }
        ~Paused() {
            if (__lsan_enable) __lsan_enable();
        }
    } paused;
    return make();
}
