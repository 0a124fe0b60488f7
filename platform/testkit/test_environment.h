// A GoogleTest environment that gives one run of a test program its own
// registry store and temporary folder (removed at the end) and lets it find
// the suite's libraries in a build folder:
//
//   const auto* env = ::testing::AddGlobalTestEnvironment(
//       new qx::testkit::PrivateFoldersEnvironment("qxserial_test", QX_TEST_BIN_DIR));
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace qx::testkit {

class PrivateFoldersEnvironment : public ::testing::Environment {
public:
    PrivateFoldersEnvironment(std::string prefix, std::string libraryFolder)
        : prefix_(std::move(prefix)), libraries_(std::move(libraryFolder)) {}

    void SetUp() override {
        std::string tmpl = "/tmp/" + prefix_ + "_XXXXXX";
        char* dir = mkdtemp(tmpl.data());
        ASSERT_NE(dir, nullptr);
        dir_ = dir;
        setenv("QX_REGISTRY_DIR", (dir_ + "/registry").c_str(), 1);
        mkdir((dir_ + "/tmp").c_str(), 0700);
        setenv("TMPDIR", (dir_ + "/tmp").c_str(), 1);
        setenv("QX_DLL_PATH", libraries_.c_str(), 1);
    }
    void TearDown() override {
        std::string cmd = "rm -rf '" + dir_ + "'";
        int r = system(cmd.c_str());
        (void)r;
    }

private:
    std::string prefix_, libraries_, dir_;
};

} // namespace qx::testkit
