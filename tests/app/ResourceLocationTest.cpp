// Resource lookup from the executable's location: an installed prefix, the source tree, a build tree outside
// it, and --resource-dir; the first match wins and sounds are found beside the resources or in the build
// tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/ResourceLocation.h"
#include "support/ResourceTree.h"

namespace fs = std::filesystem;

namespace {

void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "{}";
}

struct LookupCase {
    const char* name;
    std::vector<const char*> files;  // created under the temporary root
    const char* executable;
    const char* resourceDirOption;  // "" = none
    const char* wantResources;      // "" = none found
    const char* wantSounds;
};

class ResourceLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(ResourceLookup, FindsTheFoldersOfItsLayout) {
    const LookupCase& c = GetParam();
    testsupport::TempDir tmp;
    for (const char* f : c.files) Touch(tmp.path / f);
    Touch(tmp.path / c.executable);
    auto under = [&](const char* rel) { return *rel ? fs::weakly_canonical(tmp.path / rel).string() : ""; };
    const std::string option = *c.resourceDirOption ? (tmp.path / c.resourceDirOption).string() : "";

    ResourceLocation found = FindResourceLocation((tmp.path / c.executable).string(), option);
    EXPECT_EQ(found.resources, *c.resourceDirOption ? option : under(c.wantResources));
    EXPECT_EQ(found.sounds, under(c.wantSounds));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ResourceLookup,
    ::testing::Values(
        LookupCase{"Installed",
                   {"usr/share/tenfold/Localization/text_config.json", "usr/share/tenfold/Sound/btn.wav"},
                   "usr/bin/tenfold",
                   "",
                   "usr/share/tenfold",
                   "usr/share/tenfold/Sound"},
        LookupCase{"SourceTreeBuild",
                   {"src/resources/Localization/text_config.json", "src/build/generated/Sound/btn.wav"},
                   "src/build/src/tenfold",
                   "",
                   "src/resources",
                   "src/build/generated/Sound"},
        LookupCase{"OutOfTreeBuild",
                   {"b/resources/Localization/text_config.json", "b/generated/Sound/btn.wav"},
                   "b/src/tenfold",
                   "",
                   "b/resources",
                   "b/generated/Sound"},
        // An installed prefix wins over a stray resources/ folder beside bin/.
        LookupCase{
            "InstalledBeforeNeighbours",
            {"p/share/tenfold/Localization/text_config.json", "p/resources/Localization/text_config.json"},
            "p/bin/tenfold",
            "",
            "p/share/tenfold",
            ""},
        // A folder without the text table is not a resource folder.
        LookupCase{"EmptyResourcesFolderIsSkipped",
                   {"t/bin/resources/Config/LevelData.json", "t/resources/Localization/text_config.json"},
                   "t/bin/tenfold",
                   "",
                   "t/resources",
                   ""},
        LookupCase{"OptionOverridesTheInstall",
                   {"usr/share/tenfold/Localization/text_config.json", "usr/share/tenfold/Sound/btn.wav",
                    "mine/Localization/text_config.json"},
                   "usr/bin/tenfold",
                   "mine",
                   "",
                   ""},
        LookupCase{"OptionWithBuildTreeSounds",
                   {"mine/Localization/text_config.json", "b/generated/Sound/btn.wav"},
                   "b/tests/tenfold_tests",
                   "mine",
                   "",
                   "b/generated/Sound"},
        LookupCase{"NothingFound", {}, "x/bin/tenfold", "", "", ""}),
    [](const ::testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

TEST(ResourceLookupMessage, NamesEveryFolderLookedAt) {
    testsupport::TempDir tmp;
    Touch(tmp.path / "bin" / "tenfold");
    ResourceLocation found = FindResourceLocation((tmp.path / "bin" / "tenfold").string(), "");
    EXPECT_TRUE(found.resources.empty());
    EXPECT_NE(found.tried.find((tmp.path / "share" / "tenfold").string()), std::string::npos) << found.tried;
    EXPECT_NE(found.tried.find((tmp.path / "resources").string()), std::string::npos) << found.tried;
}

}  // namespace
