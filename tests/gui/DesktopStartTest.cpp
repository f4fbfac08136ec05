// Started the way a desktop menu starts it: from a folder without cache/ or
// definition files, with the archive and an entry on the command line.
#include "DemoContent.h"
#include "FrameFixture.h"
#include "MpqBuilder.h"
#include "NotebookDBCPanel.h"
#include "RecordingPrompt.h"

#include <wx/config.h>
#include <wx/grid.h>

#include <cstdlib>
#include <filesystem>
#include <map>

namespace {

namespace fs = std::filesystem;

// Sets environment variables for one test and puts the old values back.
class CEnvironmentScope {
public:
    void Set(const char* name, const std::string& value)
    {
        const char* old = std::getenv(name);
        saved.emplace(name, old ? std::make_pair(true, std::string(old)) : std::make_pair(false, std::string()));
        setenv(name, value.c_str(), 1);
    }
    ~CEnvironmentScope()
    {
        for (const auto& [name, value] : saved) {
            if (value.first)
                setenv(name.c_str(), value.second.c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::pair<bool, std::string>> saved;
};

class DesktopStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* folder : {"work", "home", "cache-home", "config-home/vellum", "Data"})
            fs::create_directories(root / folder);
        environment.Set("HOME", root / "home");
        environment.Set("XDG_CACHE_HOME", root / "cache-home");
        environment.Set("XDG_CONFIG_HOME", root / "config-home");
        previous = fs::current_path();
        fs::current_path(root / "work");
        // Definition files other tests loaded are not this start's.
        wxConfigBase::Get()->DeleteGroup(CMainFrame::DefinitionFilesGroup);
    }
    void TearDown() override { fs::current_path(previous); }

    // The demo's tables, with their definition files in the configuration
    // folder, where a user keeps them when the program starts anywhere.
    std::string DemoArchive()
    {
        CMpqBuilder builder;
        DemoContent::AddTables(builder, root / "Data", root / "config-home/vellum");
        const std::string archive = root / "Data/demo.MPQ";
        return builder.Write(archive) ? archive : std::string();
    }

    CTempDir root;
    CEnvironmentScope environment;
    fs::path previous;
    CRecordingPrompt prompt;
};

TEST_F(DesktopStartTest, ArchiveAndEntryFromAnEmptyFolderShowTheGridAndLeaveTheCacheEmpty)
{
    const std::string archive = DemoArchive();
    ASSERT_FALSE(archive.empty());
    auto* frame = new CMainFrame(nullptr, wxID_ANY, wxEmptyString);
    frame->SetPrompt(&prompt);
    EXPECT_FALSE(frame->Folders().InWorkingDirectory());
    frame->OpenCommandLine({archive, "DBFilesClient\\DemoItems.dbc"});
    EXPECT_EQ(prompt.messages, std::vector<std::string>());

    auto* page = dynamic_cast<CNotebookDBCPanel*>(frame->Viewers().Book().GetPanel(PT_DBC));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(frame->Book()->GetSelection(), 2);
    page->SyncGrid();
    wxGrid* grid = page->Grid();
    ASSERT_EQ(grid->GetNumberRows(), 5);
    ASSERT_EQ(grid->GetNumberCols(), 8);
    EXPECT_EQ(grid->GetColLabelValue(1), wxT("Name")) << "the definitions come from the configuration folder";
    EXPECT_EQ(grid->GetCellValue(0, 0), wxT("1"));
    EXPECT_EQ(grid->GetCellValue(0, 1), wxT("Rusty Lantern"));
    EXPECT_EQ(grid->GetCellValue(4, 1), wxT("Kestrel Feather"));

    const std::string cache = frame->Folders().CacheFolder();
    EXPECT_EQ(cache, root / "cache-home/vellum/cache/");
    frame->SetPrompt(nullptr);
    delete frame;
    EXPECT_TRUE(fs::is_directory(cache));
    EXPECT_TRUE(fs::is_empty(cache));
    EXPECT_TRUE(fs::is_empty(root / "work")) << "nothing is written into the working directory";
}

TEST_F(DesktopStartTest, DefinitionFilesLoadedFromTheSettingMenuLoadAgainAtTheNextStart)
{
    const std::string archive = DemoArchive();
    ASSERT_FALSE(archive.empty());
    fs::remove(root / "config-home/vellum/DBCFields.xml");
    fs::rename(root / "config-home/vellum/WDBFields.xml", root / "mine.xml");
    const std::string mine = root / "mine.xml";
    {
        CMainFrame first(nullptr, wxID_ANY, wxEmptyString);
        first.SetPrompt(&prompt);
        EXPECT_EQ(first.Fields().Find("democache.wdb"), nullptr);
        prompt.files.push_back(mine);
        wxCommandEvent event(wxEVT_MENU, CMainFrame::ID_MENU_LOAD_FIELD_CONFIG);
        first.ProcessWindowEvent(event);
        EXPECT_NE(first.Fields().Find("democache.wdb"), nullptr);
        first.SetPrompt(nullptr);
    }
    CMainFrame second(nullptr, wxID_ANY, wxEmptyString);
    EXPECT_NE(second.Fields().Find("democache.wdb"), nullptr);
    EXPECT_EQ(second.Folders().RememberedDefinitionFiles(), std::vector<std::string>{mine});
    wxConfigBase::Get()->DeleteGroup(CMainFrame::DefinitionFilesGroup);
}

} // namespace
