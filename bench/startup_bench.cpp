// The program's start-up and its settings store, headless, median of 20:
//  - InitInstance to the first idle loop ("StartUpDelay" 0), aim under 300 ms;
//  - CRegStorage::Open plus ten reads (each opening runs the search for an
//    older version's key) against one plain key open and ten reads, as a
//    ratio, aim under 2 ms.
//
//   build/bin/startup_bench
#include "bench_args.h"
#include "headless_program.h"
#include "mainfrm.h"
#include "regstorage.h"
#include "zodovmdi.h"

#include "testkit/testkit.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

const int kRuns = 20;
const char16_t* const kNames[10] = {
    u"DecHori", u"ShowRemSignals", u"AutoConnectZodov", u"AutoSaveMPToXML", u"StartUpDelay",
    u"SetNo",   u"MaxSet",         u"Spare1",           u"Spare2",          u"Spare3"};

double StartOnce() {
    auto app = std::make_unique<CZodovMDIApp>(u"ZodovMDIBench");
    char name[] = "ZodovMDI";
    char* argv[] = {name};
    qx::SetCommandLineArguments(1, argv);
    app->InitApplication();
    auto t0 = bench::Clock::now();
    BOOL ok = app->InitInstance();
    qx::testkit::Pump();
    double ms = bench::Ms(bench::Clock::now() - t0);
    if (!ok) {
        std::fprintf(stderr, "start-up failed\n");
        std::exit(1);
    }
    app->m_pMainWnd->SendMessage(WM_CLOSE);
    qx::testkit::Pump();
    app->ExitInstance();
    return ms;
}

double StoreOnce() {
    auto t0 = bench::Clock::now();
    CRegStorage reg;
    reg.Open(FALSE);
    DWORD v = 0;
    for (const char16_t* n : kNames)
        reg.ReadDword(n, v);
    return bench::Ms(bench::Clock::now() - t0);
}

double PlainOnce() {
    auto t0 = bench::Clock::now();
    HKEY k = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, QX_REG_VERSION_KEY, 0, KEY_READ, &k) == ERROR_SUCCESS) {
        for (const char16_t* n : kNames) {
            DWORD v = 0, size = 4, type = 0;
            RegQueryValueExW(k, n, nullptr, &type, (BYTE*)&v, &size);
        }
        RegCloseKey(k);
    }
    return bench::Ms(bench::Clock::now() - t0);
}

} // namespace

const char kUsage[] = "usage: startup_bench\n"
                      "The main program's start-up and its settings store, headless (medians of 20).\n";

int main(int argc, char** argv) {
    bench::Args(argc, argv, kUsage);
    bench::HeadlessProgram program("qx_startup_bench", argv[0]);

    StartOnce(); // the first start writes the defaults
    std::vector<double> starts, stores, plains;
    for (int i = 0; i < kRuns; ++i)
        starts.push_back(StartOnce());
    for (int i = 0; i < kRuns; ++i) {
        stores.push_back(StoreOnce());
        plains.push_back(PlainOnce());
    }
    double start = bench::Median(starts), store = bench::Median(stores), plain = bench::Median(plains);
    std::printf("InitInstance to first idle: %.2f ms (aim: under 300 ms)%s\n", start,
                start < 300 ? "" : "  TOO SLOW");
    std::printf("CRegStorage::Open + 10 reads: %.3f ms, plain open + 10 reads: %.3f ms, ratio %.1f (aim: "
                "under 2 ms)%s\n",
                store, plain, plain > 0 ? store / plain : 0.0, store < 2 ? "" : "  TOO SLOW");
    return 0;
}
