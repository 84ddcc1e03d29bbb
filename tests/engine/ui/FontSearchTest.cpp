/*
 * Checks how a font file is chosen from a list of folders and names, and what happens when none
 * can be used. Tests place files in a temporary folder, then ask Font::Find for a path or
 * Font::LoadFirst for a loaded font, with a LogCapture counting messages where that matters. A
 * usable override comes first, then the order of file names, then the order of folders, then the
 * path within a folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "support/TempDir.h"

using namespace bf;
namespace fs = std::filesystem;

namespace {

// Font folders in a temp folder, filled with copies of the system's DejaVu files.
class FontSearchTest : public testing::Test {
  protected:
    test::TempDir dir;
    Font::Search search;

    // The folders are listed but not created, so a test that fills just one of them also covers a
    // missing folder.
    void SetUp() override {
        search.folders = {dir / "user", dir / "system"};
        // Listed by preference, the bold face first.
        search.fileNames = {"DejaVuSans-Bold.ttf", "DejaVuSans.ttf"};
        ASSERT_TRUE(fs::exists(Font::DEFAULT_PATH)) << "fonts-dejavu-core is installed by scripts/setup.sh";
    }
    // Copies a font to a path under the temp folder, creating parent folders, and returns the full
    // path for comparison with Find. The target name is free, so the same font data can stand
    // under either name.
    std::string Put(const std::string& relative, const char* source = Font::DEFAULT_PATH) {
        fs::path p = fs::path(dir.path()) / relative;
        fs::create_directories(p.parent_path());
        fs::copy_file(source, p, fs::copy_options::overwrite_existing);
        return p.string();
    }
};

}  // namespace

TEST_F(FontSearchTest, NoFontAnywhereFailsSoftWithOneLogLine) {
    fs::create_directories(dir / "system/truetype/other");
    LogCapture log;
    EXPECT_EQ(Font::Find(search), "");
    EXPECT_EQ(Font::LoadFirst(search), nullptr);
    // The capture spans both calls, so the failure is reported once in total. The assertion stops
    // the test before the first line is indexed.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains("fonts-dejavu-core"));
    EXPECT_TRUE(log.Contains(dir / "system"));
}

TEST_F(FontSearchTest, FindsTheBoldFontInAnySubFolderBeforeTheRegularOne) {
    Put("user/DejaVuSans.ttf");
    // The regular font sits in the earlier folder and the bold one deep in the later folder, so
    // name preference outranks folder order.
    std::string bold = Put("system/truetype/dejavu/DejaVuSans-Bold.ttf");
    EXPECT_EQ(Font::Find(search), bold);
    LogCapture log;
    FontRef f = Font::LoadFirst(search);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->path(), bold);
    // A plausible glyph width shows that the font data was really read, not just that a path was
    // found.
    EXPECT_GT(f->Advance(U'W'), 0.5f);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(FontSearchTest, TheUsersFoldersComeFirstAndTheChoiceIsStable) {
    std::string mine = Put("user/b/DejaVuSans-Bold.ttf");
    Put("user/c/DejaVuSans-Bold.ttf");
    Put("system/DejaVuSans-Bold.ttf");
    EXPECT_EQ(Font::Find(search), mine);
    // Written last but sorted first, so the choice follows the path and not the order of creation.
    std::string first = Put("user/a/DejaVuSans-Bold.ttf");
    EXPECT_EQ(Font::Find(search), first);
}

TEST_F(FontSearchTest, AnOverrideWinsWhenItIsAFile) {
    std::string system = Put("system/DejaVuSans-Bold.ttf");
    // Neither the folder nor the file name is in the search lists; the override is used as given.
    search.overridePath = Put("elsewhere/Chosen.ttf", Font::DEFAULT_PATH);
    EXPECT_EQ(Font::Find(search), search.overridePath);
    search.overridePath = dir / "missing.ttf";
    EXPECT_EQ(Font::Find(search), system);
    search.overridePath = dir.path();  // a folder is not a font
    EXPECT_EQ(Font::Find(search), system);
}

TEST_F(FontSearchTest, AFileThatIsNoFontFailsSoftWithOneLogLine) {
    fs::create_directories(dir / "system");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // font is loaded. The file has the right name and passes the search, then fails on opening.
    std::ofstream(dir / "system/DejaVuSans-Bold.ttf") << "not a font";
    LogCapture log;
    EXPECT_EQ(Font::LoadFirst(search), nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("cannot be opened"));
}
