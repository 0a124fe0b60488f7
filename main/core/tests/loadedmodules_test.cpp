// The modules of the process as the about box lists them, and a protocol
// print without the result viewer.
#include "loadedmodules.h"
#include "protocolprint.h"
#include "startup_fixture.h"

#include <string>
#include <vector>

namespace {

// The callbacks add each module name to the vector passed as context, and their result steers the
// walk: TRUE goes on, FALSE ends it. The first test compares the names with the paths Windows
// calls give for the program and a library loaded beforehand. The second prints through a document
// that must be gone afterwards.
BOOL Collect(LPCWSTR name, void* context) {
    static_cast<std::vector<std::u16string>*>(context)->push_back(name);
    return TRUE;
}

BOOL TakeOne(LPCWSTR name, void* context) {
    static_cast<std::vector<std::u16string>*>(context)->push_back(name);
    return FALSE;
}

TEST(LoadedModulesTest, ListsTheProgramAndTheLibrariesItLoaded) {
    setenv("QX_DLL_PATH", QX_TEST_BIN_DIR, 1);
    HMODULE decoder = ::LoadLibraryW(u"QXDecode.dll");
    ASSERT_NE(decoder, nullptr);
    std::vector<std::u16string> names;
    ASSERT_TRUE(EnumLoadedModules(Collect, &names));
    // Needed before front() below, which must not be called on an empty vector.
    ASSERT_FALSE(names.empty());
    WCHAR program[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, program, MAX_PATH);
    EXPECT_EQ(names.front(), program) << "the program comes first";
    WCHAR library[MAX_PATH] = {};
    ::GetModuleFileNameW(decoder, library, MAX_PATH);
    EXPECT_NE(std::find(names.begin(), names.end(), std::u16string(library)), names.end());
    EXPECT_LE(names.size(), 100u);

    std::vector<std::u16string> first;
    // A walk ended by its callback still counts as a success; the missing callback below gives
    // FALSE.
    EXPECT_TRUE(EnumLoadedModules(TakeOne, &first));
    EXPECT_EQ(first.size(), 1u) << "the callback stops the walk";
    EXPECT_FALSE(EnumLoadedModules(nullptr, nullptr));
    ::FreeLibrary(decoder);
}

using ProtocolPrintTest = startup_test::StartupFixture;

TEST_F(ProtocolPrintTest, PrintingGoesThroughAPassingResultDocument) {
    ASSERT_TRUE(Start());
    ASSERT_NE(app_->GetResultTemplate(), nullptr);
    // The passing document is made, asked to print and closed again.
    EXPECT_TRUE(PrintProtocolContainer(nullptr));
    // Counted after the print has returned, so a document left open would show here.
    EXPECT_EQ(app_->GetOpenDocumentCount(), 0);
}

} // namespace
