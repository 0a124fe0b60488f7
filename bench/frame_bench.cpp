// The main frame, headless, median of 20:
//  - a frame with its bars created and painted the first time, aim under 100 ms;
//  - LoadFrameLayout plus SaveFrameLayout of one window set, aim under 20 ms;
//  - merging a view's menu into the frame's (two views in turn, so that
//    each merge replaces the other's popup), aim under 1 ms.
//
//   build/bin/frame_bench
#include "bench_args.h"
#include "framemessages.h"
#include "headless_program.h"
#include "mainfrm.h"
#include "resource.h"
#include "zodovmdi.h"

#include "testkit/testkit.h"

#include <afxwin.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

const int kRuns = 20;

// Times one frame from construction to its first paint. The clock stops before the frame is
// destroyed, so tearing it down is not counted.
double CreateOnce() {
    auto t0 = bench::Clock::now();
    auto* frame = new CMainFrame;
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        std::fprintf(stderr, "frame creation failed\n");
        std::exit(1);
    }
    frame->ShowWindow(SW_SHOW);
    // UpdateWindow has the pending paint done at once; without it, painting would wait for the
    // message loop, after the clock has stopped.
    frame->UpdateWindow();
    double ms = bench::Ms(bench::Clock::now() - t0);
    // There is no delete, because an MFC frame window frees itself when its window is destroyed.
    // The pointer must not be used after this call.
    frame->DestroyWindow();
    qx::testkit::Pump();
    return ms;
}

// The bar owns the popup once it is appended, so the returned handle stands for both.
HMENU ViewMenu(const char16_t* caption) {
    HMENU bar = ::CreateMenu();
    HMENU popup = ::CreatePopupMenu();
    ::AppendMenuW(popup, MF_STRING, 41000, u"Item");
    ::AppendMenuW(bar, MF_POPUP | MF_STRING, (UINT_PTR)popup, caption);
    return bar;
}

} // namespace

const char kUsage[] = "usage: frame_bench\n"
                      "The main frame created and painted, a window set loaded and saved, and view menus\n"
                      "merged, headless (medians of 20).\n";

int main(int argc, char** argv) {
    bench::Args(argc, argv, kUsage);
    bench::HeadlessProgram program("qx_frame_bench", argv[0]);

    auto app = std::make_unique<CZodovMDIApp>(u"ZodovMDIFrameBench");
    // The application gets a command line with only a program name, so the arguments of the
    // benchmark do not reach it.
    char name[] = "ZodovMDI";
    char* args[] = {name};
    qx::SetCommandLineArguments(1, args);
    app->InitApplication();
    if (!app->InitInstance()) {
        std::fprintf(stderr, "start-up failed\n");
        return 1;
    }
    qx::testkit::Pump();
    auto* main = dynamic_cast<CMainFrame*>(app->m_pMainWnd);

    std::vector<double> creates, layouts, merges;
    for (int i = 0; i < kRuns; ++i)
        creates.push_back(CreateOnce());
    for (int i = 0; i < kRuns; ++i) {
        auto t0 = bench::Clock::now();
        main->LoadFrameLayout(2);
        main->SaveFrameLayout(2);
        layouts.push_back(bench::Ms(bench::Clock::now() - t0));
    }
    // The document is opened and its messages are handled before the clock starts, so none of that
    // falls into the first merge.
    app->GetTraceTemplate()->OpenDocumentFile(nullptr);
    qx::testkit::Pump();
    HMENU views[2] = {ViewMenu(u"&Résultat"), ViewMenu(u"&Graphique")};
    for (int i = 0; i < kRuns; ++i) {
        auto t0 = bench::Clock::now();
        // SendMessage returns only when the frame has handled the message, so the time covers the
        // handling and not just the queueing.
        main->SendMessage(WM_VIEW_MENU, (WPARAM)views[i % 2]);
        merges.push_back(bench::Ms(bench::Clock::now() - t0));
    }

    // A missed aim only adds a note to the output; the exit code stays 0.
    double create = bench::Median(creates), layout = bench::Median(layouts), merge = bench::Median(merges);
    std::printf("frame created and painted: %.2f ms (aim: under 100 ms)%s\n", create,
                create < 100 ? "" : "  TOO SLOW");
    std::printf("LoadFrameLayout + SaveFrameLayout: %.2f ms (aim: under 20 ms)%s\n", layout,
                layout < 20 ? "" : "  TOO SLOW");
    std::printf("view menu merged: %.3f ms (aim: under 1 ms)%s\n", merge, merge < 1 ? "" : "  TOO SLOW");

    // With the modified flags cleared, closing the frame does not stop at a prompt to save, which
    // nobody could answer here.
    for (POSITION d = app->GetTraceTemplate()->GetFirstDocPosition(); d;)
        app->GetTraceTemplate()->GetNextDoc(d)->SetModifiedFlag(FALSE);
    main->SendMessage(WM_CLOSE);
    qx::testkit::Pump();
    // Called by hand because the application's own Run, which would normally end with it, is never
    // started.
    app->ExitInstance();
    return 0;
}
