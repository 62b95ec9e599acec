#include "platform/foundation/ResourcesRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {
namespace {

struct RootCase {
    const char* name;
    // What TALLYRA_RESOURCES holds; none when it is not set.
    std::optional<std::string> variable;
    std::filesystem::path root;
};

class ResourcesRootTest : public testing::TestWithParam<RootCase> {
  protected:
    void SetUp() override {
        if (const char* value = std::getenv("TALLYRA_RESOURCES")) {
            saved_ = value;
        }
    }
    void TearDown() override {
        if (saved_) {
            ::setenv("TALLYRA_RESOURCES", saved_->c_str(), 1);
        } else {
            ::unsetenv("TALLYRA_RESOURCES");
        }
    }

  private:
    std::optional<std::string> saved_;
};

TEST_P(ResourcesRootTest, isTheFolderTheEnvironmentNamesElseTheBuiltOne) {
    if (GetParam().variable) {
        ::setenv("TALLYRA_RESOURCES", GetParam().variable->c_str(), 1);
    } else {
        ::unsetenv("TALLYRA_RESOURCES");
    }
    EXPECT_EQ(resourcesRoot(), GetParam().root);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResourcesRootTest,
    testing::Values(RootCase{"named", "/opt/other resources", "/opt/other resources"},
                    RootCase{"empty", "", TALLYRA_TEST_RESOURCES_DIR},
                    RootCase{"unset", std::nullopt, TALLYRA_TEST_RESOURCES_DIR}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
