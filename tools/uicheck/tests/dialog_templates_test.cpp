// Every dialog template of every module of the suite, as a user at the
// dialog font would read it: static texts, buttons, check boxes and group
// boxes inside their dialog, their texts inside their controls.
#include "testkit/testkit_layout.h"
#include "win/resource_list.h"
#include "win/codepage.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace dialog_templates_test {
namespace {

struct ModuleCase {
    const char16_t* library;
    const char* what;
    bool hasDialogs = true;
};

const ModuleCase kModules[] = {
    {u"QXMeasProt", "result families"},
    {u"hcfg", "configuration pages"},
    {u"uicheck_main", "main program"},
    {u"QXFilter", "filter editor"},
    {u"HxCtrl", "configuration transfer"},
    {u"uicheck_remote", "remote operation"},
    {u"QXSplash", "splash screen"},
    {u"QXDecode", "decoder", false},
    {u"QXSerial", "serial link", false},
    {u"QXCardWDM", "card link", false},
    {u"hcfg_conv", "configuration converter", false},
};

class DialogTemplates : public ::testing::TestWithParam<ModuleCase> {
protected:
    static void SetUpTestSuite() {
        setenv("QX_DLL_PATH", QX_UICHECK_DIR ":" QX_TEST_BIN_DIR, 1);
    }
    static void TearDownTestSuite() { unsetenv("QX_DLL_PATH"); }
};

TEST_P(DialogTemplates, TextsFitTheirControlsInsideTheDialog) {
    const ModuleCase& c = GetParam();
    HMODULE module = LoadLibraryW(c.library);
    ASSERT_NE(module, nullptr) << c.what;
    const auto templates = qx::testkit::ModuleDialogTemplates(module);
    if (c.hasDialogs) {
        EXPECT_FALSE(templates.empty()) << c.what << " registered no dialog template";
    }
    for (const auto& t : templates)
        for (const std::string& problem : qx::testkit::TemplateLayoutProblems(*t.dialog))
            ADD_FAILURE() << c.what << ", template " << t.name << ": " << problem;
    FreeLibrary(module);
}

// Two resources of one type and id in one module (two templates, two
// strings) leave it to the order of the module's static constructors
// which of them a lookup finds.
TEST_P(DialogTemplates, NoTwoResourcesOfAModuleShareTheirTypeAndId) {
    const ModuleCase& c = GetParam();
    HMODULE module = LoadLibraryW(c.library);
    ASSERT_NE(module, nullptr) << c.what;
    for (const std::u16string& clash : qx::ModuleResourceClashes(module))
        ADD_FAILURE() << c.what << ": two resources of " << qx::ToUtf8(clash);
    FreeLibrary(module);
}

INSTANTIATE_TEST_SUITE_P(EveryModule, DialogTemplates, ::testing::ValuesIn(kModules),
                         [](const auto& info) {
                             std::string name;
                             for (const char16_t* p = info.param.library; *p; ++p) name.push_back(char(*p));
                             return name;
                         });

} // namespace
} // namespace dialog_templates_test
