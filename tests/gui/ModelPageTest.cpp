// The "Model" page: models double-clicked in the archive tree are loaded
// through the model library, and "To &X .." writes the .x file with the
// textures as PNG files beside it.
#include "FrameFixture.h"
#include "M2Fixtures.h"
#include "ModelCanvas.h"
#include "MpqBuilder.h"
#include "NotebookM2Panel.h"
#include "WxText.h"

#include <wx/checklst.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>
#include "RealData.h"

namespace {

namespace fs = std::filesystem;

const char* const SideTexture = "Creature\\Cube\\Side.blp";
const char* const TopTexture = "Creature\\Cube\\Top.blp";

size_t Count(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

class ModelPageTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        fs::create_directory("data");
        fs::create_directory("export");
        CMpqBuilder builder;
        builder.Add("Creature\\Cube\\Cube.m2", M2Fixtures::ModelBytes(M2Fixtures::Cube("Cube", SideTexture, TopTexture)));
        builder.Add("Creature\\Cube\\Cube00.skin", M2Fixtures::SkinBytes(M2Fixtures::CubeSkin()));
        builder.Add(SideTexture, M2Fixtures::Texture(64, false));
        builder.Add("Creature\\Lonely\\Lonely.m2", M2Fixtures::ModelBytes(M2Fixtures::Cube("Lonely", SideTexture, TopTexture)));
        archive = work / "data/models.MPQ";
        ASSERT_TRUE(builder.Write(archive));
        // The top texture lies only in another archive of the same folder.
        CMpqBuilder other;
        other.Add(TopTexture, M2Fixtures::Texture(32, true));
        ASSERT_TRUE(other.Write(work / "data/textures.MPQ"));
        ASSERT_EQ(0, frame->LoadArchive(archive, wxT("*")));
    }

    CNotebookM2Panel* Page() { return static_cast<CNotebookM2Panel*>(frame->Viewers().Book().GetPanel(PT_M2)); }

    // Presses "To &X .." with the given answer to the save dialog.
    void ToX(const std::string& answer)
    {
        if (!answer.empty())
            prompt.files.push_back(answer);
        wxCommandEvent click(wxEVT_BUTTON, CNotebookM2Panel::ID_TO_X_FILE);
        Page()->ProcessWindowEvent(click);
    }

    // Presses "Export As..." with the given answer and filter picked.
    void ExportAs(const std::string& answer, int filter)
    {
        if (!answer.empty())
            prompt.files.push_back(answer);
        prompt.filters.push_back(filter);
        wxCommandEvent click(wxEVT_BUTTON, CNotebookM2Panel::ID_EXPORT_AS);
        Page()->ProcessWindowEvent(click);
    }

    std::string archive;
};

TEST_F(ModelPageTest, AModelEntryBringsUpTheModelPageAndLeavesNothingInTheCache)
{
    Activate(Find({wxT("Creature"), wxT("Cube"), wxT("Cube.m2")}));
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(frame->Book()->GetPageText(2), wxT("Model"));
    EXPECT_EQ(frame->Book()->GetSelection(), 2);
    EXPECT_EQ(Page()->NameLabel(), wxT("Creature\\Cube\\Cube.m2"));
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_TRUE(fs::is_empty("cache"));

    // The inner book: "M2 Header" first, "Anim Header" an empty page; the
    // lists show the loaded model's header, skin header and textures.
    wxNotebook* info = Page()->InfoBook();
    ASSERT_EQ(info->GetPageCount(), 4u);
    EXPECT_EQ(info->GetPageText(0), wxT("M2 Header"));
    EXPECT_EQ(info->GetPageText(1), wxT("Skin Header"));
    EXPECT_EQ(info->GetPageText(2), wxT("Anim Header"));
    EXPECT_EQ(info->GetPageText(3), wxT("Texture Info"));
    EXPECT_EQ(info->GetSelection(), 0);
    EXPECT_TRUE(info->GetPage(2)->GetChildren().empty());
    for (size_t page : {0u, 1u, 3u}) {
        ASSERT_EQ(info->GetPage(page)->GetChildren().size(), 1u);
        auto* list = dynamic_cast<wxListCtrl*>(info->GetPage(page)->GetChildren().front());
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->InReportView());
        EXPECT_GT(list->GetItemCount(), 0);
    }
    wxListCtrl* header = Page()->HeaderList();
    EXPECT_EQ(header->GetItemText(0, 0), wxT("Name"));
    bool vertices = false;
    for (long row = 0; row < header->GetItemCount(); ++row)
        vertices = vertices || (header->GetItemText(row, 0) == wxT("Vertices") &&
                                header->GetItemText(row, 1).Contains(wxT(" at 0x")));
    EXPECT_TRUE(vertices);
    EXPECT_EQ(Page()->TextureList()->GetColumnCount(), 4);
    EXPECT_EQ(Page()->SkinList()->GetItemText(4, 0), wxT("Sub-meshes"));

    // No column title and no sub-mesh label is cut: each column is at least
    // as wide as its title, the sub-mesh list as wide as its longest label.
    wxListCtrl* textures = Page()->TextureList();
    for (int column = 0; column < textures->GetColumnCount(); ++column) {
        wxListItem title;
        title.SetMask(wxLIST_MASK_TEXT);
        ASSERT_TRUE(textures->GetColumn(column, title));
        EXPECT_GT(textures->GetColumnWidth(column), textures->GetTextExtent(title.GetText()).x) << title.GetText();
    }
    wxCheckListBox* meshes = Page()->SubMeshList();
    ASSERT_GT(meshes->GetCount(), 0u);
    for (unsigned row = 0; row < meshes->GetCount(); ++row)
        EXPECT_GT(meshes->GetMinSize().x, meshes->GetTextExtent(meshes->GetString(row)).x) << meshes->GetString(row);
}

TEST_F(ModelPageTest, ToXWritesTheXFileWithItsTexturesBesideIt)
{
    Activate(Find({wxT("Creature"), wxT("Cube"), wxT("Cube.m2")}));
    ASSERT_NE(Page(), nullptr);
    const std::string out = work / "export/cube.x";
    ToX(out);
    ASSERT_EQ(prompt.dialogs.size(), 1u);
    EXPECT_EQ(prompt.dialogs[0].message, "Save .x file...");
    EXPECT_EQ(prompt.dialogs[0].defaultFile, "Cube.m2.x");
    EXPECT_EQ(prompt.dialogs[0].wildcard, ".X Files (*.x)|*.x");
    EXPECT_TRUE(prompt.messages.empty());

    const std::string x = ReadFileBytes(out);
    EXPECT_EQ(x.rfind("xof 0303txt 0032\n", 0), 0u);
    EXPECT_EQ(Count(x, "Mesh {"), 2u);
    EXPECT_NE(x.find("\"Side.blp.PNG\""), std::string::npos);
    EXPECT_NE(x.find("\"Top.blp.PNG\""), std::string::npos);

    // The side texture comes from the model's archive, the top one from the
    // other archive in the folder of the open archive.
    const wxImage side(work / "export/Side.blp.PNG", wxBITMAP_TYPE_PNG);
    const wxImage top(work / "export/Top.blp.PNG", wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(side.IsOk());
    ASSERT_TRUE(top.IsOk());
    EXPECT_EQ(side.GetWidth(), 64);
    EXPECT_EQ(top.GetWidth(), 32);
    EXPECT_TRUE(fs::is_empty("cache"));
}

// "Export As..." offers every format the model library writes; the filter
// picked names the format, and a name without its extension gets it.
TEST_F(ModelPageTest, ExportAsWritesTheFormatOfThePickedFilter)
{
    Activate(Find({wxT("Creature"), wxT("Cube"), wxT("Cube.m2")}));
    ASSERT_NE(Page(), nullptr);
    const auto formats = CModelObject::ExportFormats();
    ASSERT_EQ(6u, formats.size());
    ExportAs(work / "export/cube", 0);
    ASSERT_EQ(prompt.dialogs.size(), 1u);
    EXPECT_EQ(prompt.dialogs[0].message, "Export model as...");
    EXPECT_EQ(prompt.dialogs[0].defaultFile, "Cube.m2.glb");
    EXPECT_EQ(prompt.dialogs[0].wildcard.rfind("glTF binary, textures inside (*.glb)|*.glb|", 0), 0u)
        << prompt.dialogs[0].wildcard;
    for (const char* pattern : {"|*.gltf|", "|*.obj|", "|*.fbx|", "|*.dae|", "(*.x)|*.x"})
        EXPECT_NE(prompt.dialogs[0].wildcard.find(pattern), std::string::npos) << pattern;
    EXPECT_TRUE(prompt.messages.empty()) << prompt.messages.front();
    EXPECT_EQ(ReadFileBytes(work / "export/cube.glb").rfind("glTF", 0), 0u);

    // The OBJ filter: the .mtl and both textures beside it.
    ExportAs(work / "export/cube.obj", 2);
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_NE(ReadFileBytes(work / "export/cube.obj").find("mtllib cube.mtl"), std::string::npos);
    EXPECT_TRUE(wxImage(work / "export/Side.png", wxBITMAP_TYPE_PNG).IsOk());
    EXPECT_TRUE(wxImage(work / "export/Top.png", wxBITMAP_TYPE_PNG).IsOk());
    EXPECT_FALSE(fs::exists(work / "export/cube.obj.obj"));

    // Another format's extension is kept and the picked one added.
    ExportAs(work / "export/both.dae", 5);
    EXPECT_EQ(ReadFileBytes(work / "export/both.dae.x").rfind("xof 0303txt 0032\n", 0), 0u);

    ExportAs(work / "no-such-folder/cube", 1);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].rfind("Export model failed.\n", 0), 0u) << prompt.messages[0];
}

// The dialog's path reaches the library as the wide path it is: a folder
// named in UTF-8 is written into. (The prompt hands over the dialog's path
// in the toolkit's multibyte conversion, whatever the locale.)
TEST_F(ModelPageTest, ToXWritesIntoFoldersWithWideNames)
{
    Activate(Find({wxT("Creature"), wxT("Cube"), wxT("Cube.m2")}));
    ASSERT_NE(Page(), nullptr);
    const std::string folder = work / "export/M\xC3\xBCller";
    fs::create_directories(folder);
    ToX(WxText::FromWx(wxString::FromUTF8((folder + "/cube.x").c_str())));
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(ReadFileBytes(folder + "/cube.x").rfind("xof 0303txt 0032\n", 0), 0u);
    EXPECT_TRUE(fs::exists(folder + "/Side.blp.PNG"));
}

TEST_F(ModelPageTest, CancellingWritesNothingAndAnUnwritablePathIsReported)
{
    Activate(Find({wxT("Creature"), wxT("Cube"), wxT("Cube.m2")}));
    ASSERT_NE(Page(), nullptr);
    ToX("");
    EXPECT_EQ(prompt.dialogs.size(), 1u);
    EXPECT_TRUE(fs::is_empty("export"));
    EXPECT_TRUE(prompt.messages.empty());

    ToX(work / "no-such-folder/cube.x");
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"Extract model failed."}));
}

TEST_F(ModelPageTest, AModelWithoutItsSkinFailsToLoad)
{
    Activate(Find({wxT("Creature"), wxT("Lonely"), wxT("Lonely.m2")}));
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(prompt.messages, (std::vector<std::string>{"Model load failed."}));
    EXPECT_EQ(Page()->NameLabel(), wxT("Creature\\Lonely\\Lonely.m2"));
}

TEST_F(ModelPageTest, AfterAFailedLoadThePreviousModelIsNotExportedUnderTheNewName)
{
    Activate(Find({wxT("Creature"), wxT("Cube"), wxT("Cube.m2")}));
    EXPECT_EQ(Page()->SubMeshList()->GetCount(), 2u);
    Activate(Find({wxT("Creature"), wxT("Lonely"), wxT("Lonely.m2")}));
    ASSERT_EQ(prompt.messages, (std::vector<std::string>{"Model load failed."}));
    EXPECT_EQ(Page()->HeaderList()->GetItemCount(), 0);
    EXPECT_EQ(Page()->TextureList()->GetItemCount(), 0);
    // The view is empty too.
    EXPECT_EQ(Page()->SubMeshList()->GetCount(), 0u);
    if (Page()->Canvas() != nullptr) {
        EXPECT_FALSE(Page()->Canvas()->HasModel());
    }

    // Nothing is loaded: "To &X .." is off and writes nothing.
    EXPECT_FALSE(Page()->ToXEnabled());
    const std::string out = work / "export/lonely.x";
    const size_t dialogs = prompt.dialogs.size();
    ToX(out);
    EXPECT_EQ(prompt.dialogs.size(), dialogs);
    EXPECT_FALSE(fs::exists(out));

    // A good model afterwards loads and exports as before.
    Activate(Find({wxT("Creature"), wxT("Cube"), wxT("Cube.m2")}));
    EXPECT_TRUE(Page()->ToXEnabled());
    ToX(out);
    EXPECT_EQ(Count(ReadFileBytes(out), "Mesh {"), 2u);
    EXPECT_EQ(prompt.messages.size(), 1u);
}

TEST_F(ModelPageTest, ToXIsOffUntilAModelIsLoaded)
{
    frame->Viewers().Book().ShowPanel(PT_M2, true);
    ASSERT_NE(Page(), nullptr);
    EXPECT_FALSE(Page()->ToXEnabled());
    EXPECT_FALSE(Page()->ExportAsEnabled());
    const std::string out = work / "export/empty.x";
    ToX(out);
    ExportAs(work / "export/empty.glb", 0);
    EXPECT_TRUE(prompt.dialogs.empty());
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(work / "export/empty.glb"));

    Activate(Find({wxT("Creature"), wxT("Cube"), wxT("Cube.m2")}));
    EXPECT_TRUE(Page()->ToXEnabled());
    EXPECT_TRUE(Page()->ExportAsEnabled());
    Activate(Find({wxT("Creature"), wxT("Lonely"), wxT("Lonely.m2")}));
    EXPECT_FALSE(Page()->ExportAsEnabled()) << "a failed load leaves nothing to export";
}

// "wxVellum ARCHIVE ENTRY": the entry is selected and opened as a double
// click would; an entry the archive does not list changes nothing.
TEST_F(ModelPageTest, ShowEntryOpensTheNamedEntryAsADoubleClickWould)
{
    EXPECT_EQ(-1, frame->ShowEntry("Creature\\Cube\\Missing.m2"));
    EXPECT_EQ(frame->Book()->GetPageCount(), 2u);
    EXPECT_EQ(Page(), nullptr);
    EXPECT_EQ(frame->CurrentItem(), 0u);
    EXPECT_TRUE(prompt.messages.empty());

    EXPECT_EQ(0, frame->ShowEntry("Creature\\Cube\\Cube.m2"));
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(frame->Book()->GetSelection(), 2);
    EXPECT_EQ(Page()->NameLabel(), wxT("Creature\\Cube\\Cube.m2"));
    EXPECT_TRUE(Page()->ToXEnabled());
    const wxTreeItemId selected = frame->TreeCtrl()->GetSelection();
    ASSERT_TRUE(selected.IsOk());
    EXPECT_EQ(frame->TreeCtrl()->GetItemText(selected), wxT("Cube.m2"));
    EXPECT_EQ(frame->CurrentItem(), CWxTreeControl::ToItem(selected));
    EXPECT_TRUE(fs::is_empty("cache"));

    // As typed in a shell: other letter case, "/" for "\\".
    EXPECT_EQ(-1, frame->ShowEntry("creature/cube/../cube/cube.m2")) << "names are not paths";
    EXPECT_EQ(0, frame->ShowEntry("creature/CUBE/cube.m2"));
    EXPECT_EQ(Page()->NameLabel(), wxT("Creature\\Cube\\Cube.m2"));
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(ModelPageTest, OnlyTheM2SuffixHasTheModelViewer)
{
    Activate(Find({wxT("Creature"), wxT("Cube"), wxT("Cube00.skin")}));
    EXPECT_EQ(frame->Book()->GetPageCount(), 2u);
    EXPECT_EQ(Page(), nullptr);
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(ModelPageTest, ADamagedModelIsRefusedWithoutCrashing)
{
    // A header whose tables point far past the end of the file.
    std::vector<unsigned char> bytes = M2Fixtures::ModelBytes(M2Fixtures::Cube("Broken", SideTexture, TopTexture));
    M2Fixtures::PutU32(bytes, M2Fixtures::VertexPair, 0x7FFFFFFF);
    M2Fixtures::PutU32(bytes, M2Fixtures::VertexPair + 4, 0x7FFFFFF0);
    M2Fixtures::PutU32(bytes, M2Fixtures::TexturePair, 0xFFFFFFFF);
    std::vector<unsigned char> skin = M2Fixtures::SkinBytes(M2Fixtures::CubeSkin());
    M2Fixtures::PutU32(skin, M2Fixtures::SkinSubMeshPair, 0x10000000);
    CMpqBuilder builder;
    builder.Add("Broken.m2", bytes);
    builder.Add("Broken00.skin", skin);
    const std::string damaged = work / "data/damaged.MPQ";
    ASSERT_TRUE(builder.Write(damaged));
    ASSERT_EQ(0, frame->LoadArchive(damaged, wxT("*")));

    Activate(Find({wxT("Broken.m2")}));
    ASSERT_NE(Page(), nullptr);
    ToX(work / "export/broken.x");
    // Tables that leave the file: nothing is loaded, so nothing is written.
    EXPECT_FALSE(fs::exists(work / "export/broken.x"));
}

// Real models with their first skins, taken into an archive.
struct RealModel_t {
    const char* model;
    const char* skin;
    int textures;
};

void PrintTo(const RealModel_t& c, std::ostream* out)
{
    *out << c.model;
}

class RealModelTest : public FrameTest, public ::testing::WithParamInterface<RealModel_t> {};

TEST_P(RealModelTest, LoadsAndExportsWithTheFilesOwnCounts)
{
    VELLUM_REQUIRE_REALDATA();
    const std::string folder = std::string(VELLUM_REALDATA_DIR) + "/m2/";
    const std::string model = ReadFileBytes(folder + GetParam().model);
    const std::string skin = ReadFileBytes(folder + GetParam().skin);
    ASSERT_FALSE(model.empty());
    ASSERT_FALSE(skin.empty());
    CMpqBuilder builder;
    builder.Add(std::string("Real\\") + GetParam().model, model);
    builder.Add(std::string("Real\\") + GetParam().skin, skin);
    const std::string archive = work / "real.MPQ";
    ASSERT_TRUE(builder.Write(archive));
    ASSERT_EQ(0, frame->LoadArchive(archive, wxT("*")));

    Activate(Find({wxT("Real"), wxString(GetParam().model)}));
    auto* page = static_cast<CNotebookM2Panel*>(frame->Viewers().Book().GetPanel(PT_M2));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(prompt.messages.empty());

    const std::string out = work / "real.x";
    prompt.files.push_back(out);
    wxCommandEvent click(wxEVT_BUTTON, CNotebookM2Panel::ID_TO_X_FILE);
    page->ProcessWindowEvent(click);
    EXPECT_TRUE(prompt.messages.empty());
    const std::string x = ReadFileBytes(out);
    EXPECT_EQ(x.rfind("xof 0303txt 0032\n", 0), 0u);
    EXPECT_EQ(Count(x, "Material Material"), static_cast<size_t>(GetParam().textures));
    EXPECT_GT(Count(x, "Mesh {"), 0u);
    // The textures are not in the archive: no PNG appears, and nothing fails.
    for (const auto& entry : fs::directory_iterator(work.Path()))
        EXPECT_NE(entry.path().extension(), ".PNG") << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Samples, RealModelTest,
                         ::testing::Values(RealModel_t{"Rabbit.m2", "Rabbit00.skin", 1},
                                           RealModel_t{"tank.m2", "tank00.skin", 4}),
                         [](const ::testing::TestParamInfo<RealModel_t>& info) {
                             std::string name = info.param.model;
                             return name.substr(0, name.find('.'));
                         });

} // namespace
