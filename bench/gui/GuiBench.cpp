// Window benchmarks, run under Xvfb by bench/gui/run.sh. Each prints
// "name seconds peak_kb" lines.
//   bench_gui tree ARCHIVE       fill the tree (directory, category) and the
//                                 same number of plain items appended to a tree control
//   bench_gui dump SIZE           show a confirmed dump of a SIZE-byte entry on
//                                 the "Data Dump" page, and format it alone
//   bench_gui grid TABLE.dbc DEFS.xml SAVED.txt
//                                 show the table on the "DBC" page, then "Grid Save ..."
//   bench_gui open PATH           open an archive or data folder as a user does:
//                                 processor time (all threads) and peak memory of
//                                 the empty start and once the tree is shown, the
//                                 longest time the window did not answer, and a
//                                 filter ("*.blp") applied to the scanned names
//   bench_gui model ARCHIVE ENTRY [ENTRY2]
//                                 from a double click to the model drawn on the
//                                 "Model" page: the first model of the run, the
//                                 same again, then ENTRY2 (default ENTRY)
#include <sys/resource.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/toolbook.h>
#include <wx/treectrl.h>
#include <wx/combobox.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "MPQDataObject.h"
#include "MainFrame.h"
#include "MpqBuilder.h"
#include "NotebookDBCPanel.h"
#include "NotebookDataPanel.h"
#include "UserPrompt.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

long PeakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Ticks every few milliseconds while the event loop runs; the longest gap
// between ticks is the longest time the window did not answer.
class CAnswerWatch : public wxTimer {
public:
    void Begin()
    {
        last = Clock::now();
        longest = 0;
        Start(5);
    }
    void Notify() override
    {
        const auto now = Clock::now();
        longest = std::max(longest, std::chrono::duration<double>(now - last).count());
        last = now;
    }
    double End()
    {
        Notify();
        Stop();
        return longest;
    }

private:
    Clock::time_point last;
    double longest = 0;
};

// Lets the window finish what it queued (layout, deferred grid updates, paints).
void Settle(wxWindow* window)
{
    wxTheApp->ProcessPendingEvents();
    while (wxTheApp->Pending())
        wxTheApp->Dispatch();
    window->Update();
}

struct CAlwaysYes : CUserPrompt {
    std::string savePath;
    void ShowMessage(const std::string& text) override { std::fprintf(stderr, "message: %s\n", text.c_str()); }
    bool AskYesNo(const std::string&, const std::string&) override { return true; }
    bool ChooseOpenFile(const FileDialog_t&, std::string&) override { return false; }
    bool ChooseSaveFile(const FileDialog_t&, std::string& path) override
    {
        path = savePath;
        return !path.empty();
    }
};

CMainFrame* NewFrame()
{
    auto* frame = new CMainFrame(nullptr, wxID_ANY, wxEmptyString);
    frame->SetSize(1024, 768);
    frame->Show();
    Settle(frame);
    return frame;
}

int Tree(const std::string& archive)
{
    CMainFrame* frame = NewFrame();
    CAlwaysYes prompt;
    frame->SetPrompt(&prompt);
    size_t entries = 0;
    for (const bool directory : {true, false}) {
        frame->Session().Tree().SetStyle(directory);
        const auto start = Clock::now();
        frame->LoadArchive(archive, wxT("*"));
        Settle(frame);
        std::printf("tree_%s %.4f %ld\n", directory ? "directory" : "category", Since(start), PeakKb());
        entries = frame->Session().Tree().RecordCount();
    }
    frame->SetPrompt(nullptr);
    frame->Destroy();

    auto* plainFrame = new wxFrame(nullptr, wxID_ANY, wxT("plain"), wxDefaultPosition, wxSize(1024, 768));
    auto* tree = new wxTreeCtrl(plainFrame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_FULL_ROW_HIGHLIGHT);
    plainFrame->Show();
    Settle(plainFrame);
    const auto start = Clock::now();
    const wxTreeItemId root = tree->AddRoot(wxT("root"));
    char label[32];
    for (size_t i = 0; i < entries; ++i) {
        std::snprintf(label, sizeof(label), "Item%06zu.blp", i);
        tree->AppendItem(root, wxString::FromAscii(label));
    }
    tree->Expand(root);
    Settle(plainFrame);
    std::printf("tree_plain %.4f %ld\n", Since(start), PeakKb());
    plainFrame->Destroy();
    return 0;
}

int Dump(size_t size)
{
    const std::string dir = std::filesystem::temp_directory_path() / "vellum-bench-dump";
    std::filesystem::create_directories(dir);
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 131 + (i >> 9));
    CMpqBuilder builder;
    CMpqBuilder::Entry_t entry;
    entry.name = "Data\\big.bin";
    entry.data.assign(bytes.begin(), bytes.end());
    builder.Add(entry);
    const std::string archive = dir + "/dump.MPQ";
    if (!builder.Write(archive))
        return 1;

    // Formatting alone: the whole dump text, chunk by chunk, into one string.
    {
        CMPQDataObject writer;
        std::string chunk, text;
        const auto start = Clock::now();
        for (size_t offset = 0; offset < size; offset += 2048) {
            const size_t n = std::min<size_t>(2048, size - offset);
            writer.Format(reinterpret_cast<const unsigned char*>(bytes.data()) + offset, n, chunk);
            text += chunk;
        }
        std::printf("dump_format %.4f %ld\n", Since(start), PeakKb());
        if (text.size() < size)
            return 1;
    }

    CMainFrame* frame = NewFrame();
    CAlwaysYes prompt;
    frame->SetPrompt(&prompt);
    frame->LoadArchive(archive, wxT("*"));
    frame->Book()->ChangeSelection(1);
    Settle(frame);
    MPQData::TFileData record;
    record.name = entry.name;
    record.size = static_cast<uint32_t>(size);
    const auto start = Clock::now();
    frame->DumpItem(&record);
    const double filled = Since(start);
    Settle(frame);
    std::printf("dump_page %.4f %ld\n", Since(start), PeakKb());
    std::printf("dump_page_without_paint %.4f %ld\n", filled, PeakKb());
    frame->SetPrompt(nullptr);
    frame->Destroy();
    std::filesystem::remove_all(dir);
    return 0;
}

int Grid(const std::string& table, const std::string& defs, const std::string& saved)
{
    CMainFrame* frame = NewFrame();
    CAlwaysYes prompt;
    prompt.savePath = saved;
    frame->SetPrompt(&prompt);
    if (frame->Fields().Load(defs, false) != 0)
        return 1;
    const auto start = Clock::now();
    frame->Viewers().ShowDBCFile(table, table, false);
    Settle(frame);
    std::printf("grid_page %.4f %ld\n", Since(start), PeakKb());

    auto* panel = static_cast<CNotebookDBCPanel*>(frame->Viewers().Book().GetPanel(PT_DBC));
    const auto saveStart = Clock::now();
    wxCommandEvent click(wxEVT_BUTTON, CNotebookDBCPanel::SaveButtonId);
    panel->ProcessWindowEvent(click);
    std::printf("grid_save %.4f %ld\n", Since(saveStart), PeakKb());
    frame->SetPrompt(nullptr);
    frame->Destroy();
    return 0;
}

int Open(const std::string& path)
{
    CMainFrame* frame = NewFrame();
    CAlwaysYes prompt;
    frame->SetPrompt(&prompt);
    std::printf("open_empty %.4f %ld\n", CpuSeconds(), PeakKb());
    CAnswerWatch watch;
    const auto start = Clock::now();
    watch.Begin();
    if (frame->LoadArchive(path, wxT("*")) != 0)
        return 1;
    const double pause = watch.End();
    Settle(frame);
    const double wall = Since(start);
    std::printf("open_shown %.4f %ld %.4f %.4f %zu\n", CpuSeconds(), PeakKb(), wall, pause,
                frame->Session().Tree().RecordCount());
    const auto filterStart = Clock::now();
    frame->FilterCombo()->SetValue(wxT("*.blp"));
    frame->ApplyFilter();
    Settle(frame);
    std::printf("open_filter %.4f %zu\n", Since(filterStart), frame->Session().Tree().RecordCount());
    frame->SetPrompt(nullptr);
    frame->Destroy();
    return 0;
}

int Model(const std::string& archive, const std::string& entry, const std::string& second)
{
    CMainFrame* frame = NewFrame();
    CAlwaysYes prompt;
    frame->SetPrompt(&prompt);
    if (frame->LoadArchive(archive, wxT("*")) != 0)
        return 1;
    Settle(frame);
    const std::pair<const char*, std::string> shows[] = {{"model_first", entry}, {"model_again", entry},
                                                         {"model_other", second}};
    for (const auto& [label, name] : shows) {
        const auto start = Clock::now();
        if (frame->ShowEntry(name) != 0)
            return 1;
        Settle(frame);
        std::printf("%s %.4f %ld\n", label, Since(start), PeakKb());
    }
    frame->SetPrompt(nullptr);
    frame->Destroy();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    wxApp::SetInstance(new wxApp);
    int toolkitArgc = 1;   // the toolkit would reject the benchmark's own arguments
    if (!wxEntryStart(toolkitArgc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "bench_gui: cannot start the toolkit (no display?)\n");
        return 1;
    }
    int result = 2;
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "tree" && argc == 3)
        result = Tree(argv[2]);
    else if (command == "dump" && argc == 3)
        result = Dump(std::stoul(argv[2]));
    else if (command == "grid" && argc == 5)
        result = Grid(argv[2], argv[3], argv[4]);
    else if (command == "open" && argc == 3)
        result = Open(argv[2]);
    else if (command == "model" && (argc == 4 || argc == 5))
        result = Model(argv[2], argv[3], argv[argc - 1]);
    else
        std::fprintf(stderr, "usage: bench_gui tree ARCHIVE | dump SIZE | grid TABLE DEFS SAVED | "
                             "open PATH | model ARCHIVE ENTRY [ENTRY2]\n");
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
