#include "FrameFixture.h"
#include "HeldOpen.h"
#include "HostileMpq.h"
#include "MpqBuilder.h"
#include "MpqRawWriter.h"
#include "WxUserPrompt.h"
#include "NotebookDataPanel.h"
#include "NotebookInfoPanel.h"

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

#include <dlfcn.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <wx/splitter.h>
#include <wx/statusbr.h>

namespace {

class FrameArchiveTest : public FrameTest {
protected:
    std::string BuildArchive(const std::string& name, const std::vector<std::string>& entries)
    {
        CMpqBuilder builder;
        for (const auto& entry : entries)
            builder.Add(entry, "data of " + entry);
        const std::string path = work / name;
        EXPECT_TRUE(builder.Write(path));
        return path;
    }
    wxString RootLabel() { return frame->TreeCtrl()->GetItemText(frame->TreeCtrl()->GetRootItem()); }
    wxString Status(int field) { return frame->GetStatusBar()->GetStatusText(field); }
    // Lets the toolkit lay out a shown window.
    void Settle()
    {
        for (int i = 0; i < 20; ++i) {
            wxMilliSleep(10);
            while (wxTheApp->Pending())
                wxTheApp->Dispatch();
            wxTheApp->ProcessPendingEvents();   // what the frame put off until after a layout
            wxTheApp->ProcessIdle();
        }
    }
    CNotebookInfoPanel* Info() { return static_cast<CNotebookInfoPanel*>(frame->Viewers().Book().GetPanel(PT_INFO)); }
    CNotebookDataPanel* Data() { return static_cast<CNotebookDataPanel*>(frame->Viewers().Book().GetPanel(PT_DATA)); }
};

TEST_F(FrameArchiveTest, StartsEmptyWithTheTwoPagesAndItsFixedTexts)
{
    EXPECT_EQ(frame->GetTitle(), wxT("wxVellum(debug)"));
    EXPECT_FALSE(frame->TreeCtrl()->GetRootItem().IsOk());
    EXPECT_EQ(Status(0), wxT("Hint"));
    EXPECT_EQ(Status(1), wxT("FileNum"));
    ASSERT_EQ(frame->Book()->GetPageCount(), 2u);
    EXPECT_EQ(frame->Book()->GetPageText(0), wxT("Information"));
    EXPECT_EQ(frame->Book()->GetPageText(1), wxT("Data Dump"));
    EXPECT_EQ(frame->Book()->GetSelection(), 0);
    EXPECT_EQ(frame->FilterCombo()->GetCount(), 6u);
    EXPECT_EQ(frame->FilterCombo()->GetString(5), wxT("*.m2"));
    EXPECT_TRUE(frame->GetMenuBar()->IsChecked(CMainFrame::ID_MENU_TREE_DIRECTORY));
    EXPECT_EQ(frame->Mask(), wxT("*.*"));
}

// Every control of the "Information" page lies inside the page at no less
// than its smallest size (the filler panel below them may shrink to nothing).
void ExpectEveryInfoControlShown(wxWindow* info, const char* when)
{
    const wxRect page(info->GetClientSize());
    for (wxWindow* child : info->GetChildren()) {
        if (dynamic_cast<wxControl*>(child) == nullptr)
            continue;
        const wxRect rect = child->GetRect();
        const wxString label = child->GetLabel();
        EXPECT_TRUE(page.Contains(rect)) << when << ": \"" << label << "\" at " << rect.y << " height " << rect.height
                                         << " outside the page's height " << page.height;
        EXPECT_GE(rect.height, child->GetEffectiveMinSize().y) << when << ": \"" << label << "\"";
        EXPECT_GE(rect.width, child->GetEffectiveMinSize().x) << when << ": \"" << label << "\"";
    }
}

TEST_F(FrameArchiveTest, StartsLargeEnoughForTheInformationPageAndEveryPagesToolAndStaysSo)
{
    EXPECT_GE(frame->GetSize().x, 653);
    EXPECT_GE(frame->GetSize().y, 477);
    EXPECT_LE(frame->GetMinSize().x, frame->GetSize().x);
    EXPECT_LE(frame->GetMinSize().y, frame->GetSize().y);
    frame->Show();
    Settle();
    ExpectEveryInfoControlShown(Info(), "at the start");

    // Once every kind of page is there, no page's tool hides behind the arrow.
    size_t pageCount = 0;
    const CViewerRouter::Page_t* pages = CViewerRouter::Pages(pageCount);
    for (size_t i = 0; i < pageCount; ++i)
        frame->Viewers().Book().ShowPanel(pages[i].type, false);
    Settle();
    wxToolBarBase* tools = frame->Book()->GetToolBar();
    EXPECT_EQ(tools->GetToolsCount(), 10u);
    EXPECT_GE(tools->GetSize().x, tools->GetBestSize().x);

    // The frame does not shrink below the size that shows them all.
    frame->SetSize(300, 200);
    Settle();
    EXPECT_EQ(frame->GetSize(), frame->GetMinSize());
    ExpectEveryInfoControlShown(Info(), "at the smallest size");
    EXPECT_GE(tools->GetSize().x, tools->GetBestSize().x);
}

// At a first start (nothing remembered) names of 30 letters on the first
// level below the root show whole, beside the scroll bar of a full tree; the
// room comes on top of the pages' width. (The root's label, the archive's
// path, may be longer and scroll sideways.)
TEST_F(FrameArchiveTest, AtTheFirstStartTheTreeColumnShowsNamesOfThirtyLetters)
{
    const std::vector<std::string> names = {"DurotarOrcBarracksRoofTile.blp", "CharacterFacialHairStyles1.dbc",
                                            "WMOAreaTableWorldMapOverlay.m2"};
    std::vector<std::string> entries = names;
    for (int i = 0; i < 60; ++i)
        entries.push_back("Filler" + std::to_string(i) + ".blp");
    ASSERT_EQ(0, frame->LoadArchive(BuildArchive("names.MPQ", entries), wxT("*")));
    frame->Show();
    Settle();
    wxTreeCtrl* tree = frame->TreeCtrl();
    EXPECT_TRUE(tree->HasScrollbar(wxVERTICAL));
    for (const std::string& name : names) {
        const wxTreeItemId item = Find({wxString(name)});
        ASSERT_TRUE(item.IsOk()) << name;
        wxRect text;
        ASSERT_TRUE(tree->GetBoundingRect(item, text, true)) << name;
        EXPECT_EQ(30u, name.size());
        EXPECT_LE(text.x + tree->GetTextExtent(name).x, tree->GetClientSize().x) << name;
    }
    EXPECT_LE(frame->GetSize().x, wxDisplay(0u).GetClientArea().GetWidth());
    ExpectEveryInfoControlShown(Info(), "at the first start");
}

// A window manager taking the window over passes it through a size of a few
// pixels and gives it back at its smallest size; the frame takes back the
// size it had, tree column and all.
TEST_F(FrameArchiveTest, AWindowManagersTakeOverLeavesTheSizeTheFrameHad)
{
    frame->Show();
    Settle();
    const wxSize start = frame->GetSize();
    const int sash = frame->Splitter()->GetSashPosition();
    ASSERT_GT(start.x, frame->GetMinSize().x) << "the tree column's room on top of the pages'";
    wxSizeEvent passing(wxSize(4, 26), frame->GetId());
    passing.SetEventObject(frame);
    frame->ProcessWindowEvent(passing);
    frame->SetSize(frame->GetMinSize());
    Settle();
    EXPECT_EQ(start, frame->GetSize());
    EXPECT_EQ(sash, frame->Splitter()->GetSashPosition());
    ExpectEveryInfoControlShown(Info(), "after the take-over");
}

TEST_F(FrameArchiveTest, OpenScansTheArchiveIntoTheTreeAndStatusBar)
{
    const std::string path = BuildArchive("a.MPQ", {"Dir\\one.dbc", "Dir\\two.blp", "noext"});
    prompt.files.push_back(path);
    Command(CMainFrame::ID_TOOL_OPEN);
    ASSERT_EQ(prompt.dialogs.size(), 1u);
    EXPECT_EQ(prompt.dialogs[0].message, "Open MPQ File..");
    EXPECT_EQ(prompt.dialogs[0].wildcard, "Configration Files (*.mpq)|*.mpq|All Files (*.*)|*.*");
    // "*.*": names without a dot ("noext", "(listfile)") are left out.
    EXPECT_EQ(RootLabel(), wxString(path) + wxT("(2)"));
    EXPECT_EQ(Status(0), wxT("Scan over."));
    EXPECT_EQ(Status(1), wxT("2"));
    EXPECT_TRUE(Find({wxT("Dir"), wxT("two.blp")}).IsOk());
    EXPECT_FALSE(Find({wxT("noext")}).IsOk());
}

// The archive library's search read (and overran) the unnamed imploded
// entries while the window listed the archive; the tree is read from the
// tables now.
TEST_F(FrameArchiveTest, AnArchiveWithHostileUnnamedEntriesOpensWithItsNamedOnes)
{
    const std::string path = work / "hostile.MPQ";
    ASSERT_TRUE(HostileMpq::WriteUnnamedImploded(path));
    ASSERT_EQ(0, frame->LoadArchive(path, wxT("*")));
    EXPECT_EQ(RootLabel(), wxString(path) + wxT("(4)"));   // and the list file
    EXPECT_TRUE(Find({wxT("Maps"), wxT("imploded.txt")}).IsOk());
    EXPECT_FALSE(Find({wxT("Hidden")}).IsOk());
}

TEST_F(FrameArchiveTest, CancellingTheOpenDialogChangesNothing)
{
    Command(CMainFrame::ID_TOOL_OPEN);
    EXPECT_EQ(prompt.dialogs.size(), 1u);
    EXPECT_FALSE(frame->TreeCtrl()->GetRootItem().IsOk());
}

TEST_F(FrameArchiveTest, ReloadAppliesTheFilterAndAskesForAnArchiveBeforeTheFirst)
{
    Command(CMainFrame::ID_TOOL_RELOAD);   // nothing opened yet: the open dialog
    EXPECT_EQ(prompt.dialogs.size(), 1u);

    const std::string path = BuildArchive("b.MPQ", {"x.dbc", "y.dbc", "z.blp"});
    ASSERT_EQ(0, frame->LoadArchive(path, frame->Mask()));
    frame->FilterCombo()->SetValue(wxT("*.dbc"));
    Command(CMainFrame::ID_TOOL_RELOAD);
    EXPECT_EQ(RootLabel(), wxString(path) + wxT("(2)"));
    frame->FilterCombo()->SetValue(wxT("?.BLP"));   // typed text, used as it stands
    Command(CMainFrame::ID_TOOL_RELOAD);
    EXPECT_EQ(RootLabel(), wxString(path) + wxT("(1)"));
    EXPECT_EQ(prompt.dialogs.size(), 1u);
}

// Enter in the filter box and a chosen item of it apply the mask as Reload
// does; a Reload keeps the folders open and the selection where the new tree
// still has them.
TEST_F(FrameArchiveTest, TheFilterAppliesOnEnterOrChoiceAndReloadKeepsWhatWasOpened)
{
    const std::string path = BuildArchive("f.MPQ", {"A\\B\\x.txt", "A\\B\\y.lua", "C\\z.txt", "D\\w.lua"});
    ASSERT_EQ(0, frame->LoadArchive(path, frame->Mask()));
    wxTreeCtrl* tree = frame->TreeCtrl();
    tree->Expand(Find({wxT("A")}));
    tree->Expand(Find({wxT("A"), wxT("B")}));
    tree->SelectItem(Find({wxT("A"), wxT("B"), wxT("x.txt")}));
    const auto selectedPath = [tree] {
        wxString path;
        for (wxTreeItemId item = tree->GetSelection(); item.IsOk() && item != tree->GetRootItem();
             item = tree->GetItemParent(item))
            path = "/" + tree->GetItemText(item) + path;
        return path;
    };
    const auto filter = [this](const wxEventType type) {
        wxCommandEvent event(type, CMainFrame::ID_FILTER);
        event.SetEventObject(frame->FilterCombo());
        frame->FilterCombo()->ProcessWindowEvent(event);
    };

    frame->FilterCombo()->SetValue(wxT("*.txt"));
    filter(wxEVT_TEXT_ENTER);
    EXPECT_EQ(RootLabel(), wxString(path) + wxT("(2)"));
    EXPECT_TRUE(tree->IsExpanded(Find({wxT("A")})));
    EXPECT_TRUE(tree->IsExpanded(Find({wxT("A"), wxT("B")})));
    EXPECT_FALSE(tree->IsExpanded(Find({wxT("C")})));
    EXPECT_EQ(selectedPath(), wxT("/A/B/x.txt"));

    frame->FilterCombo()->SetSelection(0);   // "*.*"
    filter(wxEVT_COMBOBOX);
    EXPECT_EQ(RootLabel(), wxString(path) + wxT("(4)"));
    EXPECT_TRUE(tree->IsExpanded(Find({wxT("A"), wxT("B")})));
    EXPECT_EQ(selectedPath(), wxT("/A/B/x.txt"));

    // The selected entry is gone under "*.lua"; the folders it was in stay open.
    frame->FilterCombo()->SetValue(wxT("*.lua"));
    Command(CMainFrame::ID_TOOL_RELOAD);
    EXPECT_EQ(RootLabel(), wxString(path) + wxT("(2)"));
    EXPECT_TRUE(tree->IsExpanded(Find({wxT("A"), wxT("B")})));
    EXPECT_NE(selectedPath(), wxT("/A/B/x.txt"));
    EXPECT_EQ(prompt.dialogs.size(), 0u);
}

TEST_F(FrameArchiveTest, TheFilterBoxShowsTwentyCharacters)
{
    wxComboBox* combo = frame->FilterCombo();
    const wxString twenty(wxT('W'), 20);
    combo->SetValue(twenty);
    EXPECT_GE(combo->GetSize().x, combo->GetTextExtent(twenty).x) << "box " << combo->GetSize().x;
}

TEST_F(FrameArchiveTest, AFailedOpenSaysWhyAndKeepsWhatWasOpen)
{
    const std::string good = BuildArchive("good.MPQ", {"a.txt"});
    ASSERT_EQ(0, frame->LoadArchive(good, frame->Mask()));
    Select(Find({wxT("a.txt")}));
    ShowPage(1);
    ASSERT_TRUE(Info()->ExportEnabled());
    ASSERT_EQ(Data()->NameLabel(), wxT("a.txt"));
    const TreeItem selected = frame->CurrentItem();

    const std::string empty = work / "NoArchives";
    std::filesystem::create_directory(empty);
    const std::pair<std::string, std::string> cases[] = {
        {work.Write("bad.MPQ", "not an archive"), "not an MPQ archive"},
        {work / "missing.MPQ", "No such file or directory"},
        {empty, "no archive (*.mpq) in " + empty},
    };
    for (const auto& [bad, reason] : cases) {
        prompt.messages.clear();
        EXPECT_EQ(-1, frame->LoadArchive(bad, frame->Mask()));
        EXPECT_EQ(prompt.messages, (std::vector<std::string>{"Open archive failed.\n" + reason}));
        // The archive, its tree, the selection and both pages stay as they were.
        EXPECT_TRUE(frame->Session().Archive().IsOpen()) << bad;
        EXPECT_EQ(RootLabel(), wxString(good) + wxT("(1)"));
        EXPECT_EQ(frame->Session().Tree().RecordCount(), 1u);
        EXPECT_EQ(frame->CurrentItem(), selected);
        EXPECT_TRUE(Info()->ExportEnabled());
        EXPECT_EQ(Info()->NameLabel(), wxT("a.txt"));
        EXPECT_EQ(Data()->NameLabel(), wxT("a.txt"));
        EXPECT_NE(Data()->DumpText(), wxT(""));
        EXPECT_EQ(Status(0), wxT("Scan over."));
        EXPECT_EQ(Status(1), wxT("1"));
    }

    // The entry still reads from the archive that stayed open.
    const std::string out = work / "a.out";
    prompt.files.push_back(out);
    frame->ExportItem(frame->CurrentItem());
    EXPECT_EQ(prompt.messages.size(), 1u);
    std::ifstream written(out, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "data of a.txt");

    // Reload takes the archive that is open.
    BuildArchive("good.MPQ", {"a.txt", "b.txt"});
    Command(CMainFrame::ID_TOOL_RELOAD);
    EXPECT_EQ(RootLabel(), wxString(good) + wxT("(2)"));
    EXPECT_EQ(prompt.messages.size(), 1u);
}

TEST_F(FrameArchiveTest, ExportIsDisabledUntilAnEntryIsSelected)
{
    EXPECT_FALSE(Info()->ExportEnabled());
    const std::string path = BuildArchive("e.MPQ", {"Dir\\a.txt"});
    ASSERT_EQ(0, frame->LoadArchive(path, frame->Mask()));
    EXPECT_FALSE(Info()->ExportEnabled());
    Select(Find({wxT("Dir")}));
    EXPECT_FALSE(Info()->ExportEnabled());
    Select(Find({wxT("Dir"), wxT("a.txt")}));
    EXPECT_TRUE(Info()->ExportEnabled());
}

// An entry that declares more than the archive holds: the reads end early.
TEST_F(FrameArchiveTest, ADamagedEntrySaysWhyItCannotBeExtractedOrDumped)
{
    CMpqRawWriter writer;
    CMpqRawWriter::Entry_t entry;
    entry.name = "Short.dbc";
    entry.data.assign(3000, 's');
    entry.declaredSize = 300u << 20;
    writer.Add(entry);
    const std::string path = work / "damaged.MPQ";
    ASSERT_TRUE(writer.Write(path));
    ASSERT_EQ(0, frame->LoadArchive(path, frame->Mask()));
    const std::string why = "Short.dbc: its data in damaged.MPQ ends before its declared size";

    Select(Find({wxT("Short.dbc")}));
    Activate(Find({wxT("Short.dbc")}));
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"Extract data failed.\n" + why}));
    EXPECT_EQ(frame->Book()->GetPageCount(), 2u);

    prompt.messages.clear();
    prompt.answers = {true};   // the size question
    ShowPage(1);
    EXPECT_EQ(prompt.questions.size(), 1u);
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"Dump data failed.\n" + why}));
}

TEST_F(FrameArchiveTest, MaskMatchingNothingLeavesAnEmptyRootAndACountOfZero)
{
    const std::string path = BuildArchive("c.MPQ", {"a.txt"});
    ASSERT_EQ(0, frame->LoadArchive(path, wxT("*.*")));
    EXPECT_EQ(-1, frame->LoadArchive(path, wxT("*.none")));
    EXPECT_EQ(RootLabel(), wxString(path));
    EXPECT_EQ(frame->TreeCtrl()->GetChildrenCount(frame->TreeCtrl()->GetRootItem()), 0u);
    EXPECT_EQ(Status(1), wxT("0"));
}

TEST_F(FrameArchiveTest, TreeStyleRescansOnlyWhenItChangesAndAnArchiveWasOpened)
{
    Command(CMainFrame::ID_MENU_TREE_CATEGORY);   // nothing open: nothing to rebuild
    EXPECT_FALSE(frame->TreeCtrl()->GetRootItem().IsOk());
    Command(CMainFrame::ID_MENU_TREE_DIRECTORY);

    const std::string path = BuildArchive("d.MPQ", {"Sound\\a.wav", "Sound\\b.WAV"});
    ASSERT_EQ(0, frame->LoadArchive(path, frame->Mask()));
    EXPECT_TRUE(Find({wxT("Sound"), wxT("a.wav")}).IsOk());
    Command(CMainFrame::ID_MENU_TREE_CATEGORY);
    const wxTreeItemId music = Find({wxT("Music(1)")});
    ASSERT_TRUE(music.IsOk());
    wxTreeItemIdValue cookie;
    const wxTreeItemId suffix = frame->TreeCtrl()->GetFirstChild(music, cookie);
    // The suffix node is named as the first entry of the scan writes it.
    EXPECT_EQ(frame->TreeCtrl()->GetItemText(suffix).Lower(), wxT("wav(2)"));
    EXPECT_TRUE(Find({wxT("Unknown(0)")}).IsOk());
    Command(CMainFrame::ID_MENU_TREE_DIRECTORY);
    EXPECT_TRUE(Find({wxT("Sound"), wxT("b.WAV")}).IsOk());
}

// --- File dialog patterns ----------------------------------------------------

// GTK's own file filter, the one the toolkit's file dialogs fill, reached
// through the GTK library the toolkit has loaded (the build has no GTK headers).
class CGtkFilter {
public:
    explicit CGtkFilter(const std::string& patterns)
    {
        if (!Available())
            return;
        filter = Api().sink(Api().create());
        size_t start = 0;
        for (;;) {   // as the toolkit does: one rule per ";"-separated pattern
            const size_t end = patterns.find(';', start);
            Api().addPattern(filter, patterns.substr(start, end == std::string::npos ? end : end - start).c_str());
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }
    ~CGtkFilter()
    {
        if (filter)
            Api().unref(filter);
    }
    static bool Available() { return Api().create && Api().addPattern && Api().filter && Api().sink && Api().unref; }
    bool Lists(const std::string& name) const
    {
        Info_t info = {4 /* GTK_FILE_FILTER_DISPLAY_NAME */, nullptr, nullptr, name.c_str(), nullptr};
        return Api().filter(filter, &info) != 0;
    }

private:
    struct Info_t {
        int contains;
        const char* filename;
        const char* uri;
        const char* displayName;
        const char* mimeType;
    };
    struct Api_t {
        void* (*create)() = reinterpret_cast<void* (*)()>(dlsym(RTLD_DEFAULT, "gtk_file_filter_new"));
        void (*addPattern)(void*, const char*) =
            reinterpret_cast<void (*)(void*, const char*)>(dlsym(RTLD_DEFAULT, "gtk_file_filter_add_pattern"));
        int (*filter)(void*, const Info_t*) =
            reinterpret_cast<int (*)(void*, const Info_t*)>(dlsym(RTLD_DEFAULT, "gtk_file_filter_filter"));
        void* (*sink)(void*) = reinterpret_cast<void* (*)(void*)>(dlsym(RTLD_DEFAULT, "g_object_ref_sink"));
        void (*unref)(void*) = reinterpret_cast<void (*)(void*)>(dlsym(RTLD_DEFAULT, "g_object_unref"));
    };
    static const Api_t& Api()
    {
        static const Api_t api;
        return api;
    }
    void* filter = nullptr;
};

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

class DialogWildcardTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DialogWildcardTest, TheToolkitListsEveryCaseAndNamesWithoutADotUnderTheSameTexts)
{
    if (!CGtkFilter::Available())
        GTEST_SKIP() << "the toolkit is not built on GTK";
    const std::string given = GetParam();
    const std::vector<std::string> before = Split(given, '|');
    const std::vector<std::string> after = Split(CWxUserPrompt::ToolkitWildcard(given), '|');
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); i += 2) {
        EXPECT_EQ(after[i], before[i]);   // the label the user reads
        const std::vector<std::string> patterns = Split(before[i + 1], ';');
        // The toolkit takes a filter's first pattern for the extension it adds.
        EXPECT_EQ(Split(after[i + 1], ';')[0], patterns[0]);
        const CGtkFilter filter(after[i + 1]);
        for (const std::string& pattern : patterns) {
            if (pattern == "*.*") {
                for (const char* name : {"noext", "a.b", "(listfile)", "DATA.MPQ"})
                    EXPECT_TRUE(filter.Lists(name)) << before[i] << " hides " << name;
                continue;
            }
            ASSERT_EQ(pattern.compare(0, 2, "*."), 0);
            const std::string suffix = pattern.substr(1);
            std::string mixed = suffix;
            mixed[1] = static_cast<char>(std::toupper(static_cast<unsigned char>(mixed[1])));
            for (const std::string& name : {"a" + suffix, "DATA" + Upper(suffix), "b" + mixed})
                EXPECT_TRUE(filter.Lists(name)) << before[i] << " hides " << name;
            EXPECT_FALSE(filter.Lists("a" + suffix + "z")) << before[i];
            EXPECT_FALSE(filter.Lists("noext")) << before[i];
        }
    }
}

// Every wildcard the program's dialogs offer.
INSTANTIATE_TEST_SUITE_P(Dialogs, DialogWildcardTest,
                         ::testing::Values("Configration Files (*.mpq)|*.mpq|All Files (*.*)|*.*",
                                           "All Files (*.*)|*.*",
                                           "DBC Files (*.dbc)|*.dbc|All Files (*.*)|*.*",
                                           "WDB Files (*.wdb)|*.wdb|All Files (*.*)|*.*",
                                           "BLP Files (*.blp)|*.blp|All Files (*.*)|*.*",
                                           "Wave Files (*.wav;*.mp3)|*.wav;*.mp3|All Files (*.*)|*.*",
                                           "DBC Configuration Files (*.xml)|*.xml|All Files (*.*)|*.*",
                                           "Text Files (*.txt)|*.txt", "PNG Files (*.png)|*.png",
                                           ".X Files (*.x)|*.x"));

TEST(DialogWildcard, EachPatternIsFollowedByOneForEveryCase)
{
    EXPECT_EQ(CWxUserPrompt::ToolkitWildcard("Configration Files (*.mpq)|*.mpq|All Files (*.*)|*.*"),
              "Configration Files (*.mpq)|*.mpq;*.[mM][pP][qQ]|All Files (*.*)|*.*;*");
    EXPECT_EQ(CWxUserPrompt::ToolkitWildcard("Wave Files (*.wav;*.mp3)|*.wav;*.mp3"),
              "Wave Files (*.wav;*.mp3)|*.wav;*.[wW][aA][vV];*.mp3;*.[mM][pP]3");
    EXPECT_EQ(CWxUserPrompt::ToolkitWildcard("Any (*)|*"), "Any (*)|*");
}

} // namespace


// The open and scan run on a thread: meanwhile the window answers, still
// shows what was open, and Esc or another open cancels the scan without a
// word and without changing what is shown.
TEST_F(FrameArchiveTest, TheWindowAnswersDuringAScanWhichEscOrAnotherOpenCancels)
{
    const std::string good = BuildArchive("good.MPQ", {"a.txt"});
    const std::string other = BuildArchive("other.MPQ", {"b.txt", "c.txt"});
    ASSERT_EQ(0, frame->LoadArchive(good, frame->Mask()));

    CHeldOpen held(work / "held.MPQ");
    bool answered = false;
    wxString shownMeanwhile;
    frame->CallAfter([&] {
        answered = frame->Scanning();
        shownMeanwhile = RootLabel();
        wxKeyEvent esc(wxEVT_CHAR_HOOK);
        esc.m_keyCode = WXK_ESCAPE;
        frame->ProcessWindowEvent(esc);
        held.Release();
    });
    EXPECT_EQ(-1, frame->LoadArchive(held.Path(), frame->Mask()));
    EXPECT_TRUE(answered);
    EXPECT_FALSE(frame->Scanning());
    EXPECT_EQ(shownMeanwhile, wxString(good) + wxT("(1)"));
    EXPECT_EQ(RootLabel(), wxString(good) + wxT("(1)"));
    EXPECT_EQ(frame->Session().ReloadPath(), good);
    EXPECT_EQ(Status(0), wxT("Open cancelled."));
    EXPECT_EQ(Status(1), wxT("1"));
    EXPECT_TRUE(prompt.messages.empty());

    CHeldOpen heldAgain(work / "held2.MPQ");
    int otherResult = 1;
    frame->CallAfter([&] {
        otherResult = frame->LoadArchive(other, frame->Mask());
        heldAgain.Release();
    });
    EXPECT_EQ(-1, frame->LoadArchive(heldAgain.Path(), frame->Mask()));
    EXPECT_EQ(otherResult, 0);
    EXPECT_EQ(RootLabel(), wxString(other) + wxT("(2)"));
    EXPECT_EQ(Status(0), wxT("Scan over."));
    EXPECT_TRUE(prompt.messages.empty());
}

// A filter and the other tree style are made from the entries already
// scanned: the archive is not read again (here it changed on disk meanwhile),
// while Reload reads it anew.
TEST_F(FrameArchiveTest, FilterAndTreeStyleUseTheEntriesScannedAndReloadScansAgain)
{
    const std::string path = BuildArchive("f.MPQ", {"A\\x.txt", "A\\y.lua", "z.txt"});
    ASSERT_EQ(0, frame->LoadArchive(path, frame->Mask()));
    BuildArchive("f.MPQ", {"only.txt"});

    frame->FilterCombo()->SetValue(wxT("*.txt"));
    frame->ApplyFilter();
    EXPECT_EQ(RootLabel(), wxString(path) + wxT("(2)"));
    EXPECT_TRUE(Find({wxT("A"), wxT("x.txt")}).IsOk());
    EXPECT_EQ(frame->EntriesBelow(frame->TreeCtrl()->GetRootItem()),
              (std::vector<std::string>{"z.txt", "A\\x.txt"}));

    Command(CMainFrame::ID_MENU_TREE_CATEGORY);
    EXPECT_EQ(RootLabel(), wxString(path) + wxT("(2)"));
    EXPECT_TRUE(Find({wxT("Unknown(2)"), wxT("A\\x.txt")}).IsOk());
    Command(CMainFrame::ID_MENU_TREE_DIRECTORY);

    Command(CMainFrame::ID_TOOL_RELOAD);
    EXPECT_EQ(RootLabel(), wxString(path) + wxT("(1)"));
    EXPECT_TRUE(Find({wxT("only.txt")}).IsOk());
}
