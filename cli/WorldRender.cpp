#include "WorldRender.h"

#include "BLP2PNGObject.h"
#include "RenderModel.h"
#include "SceneFlattener.h"
#include "VellumObject.h"
#include "WorldSceneBuilder.h"

#include <cctype>
#include <iostream>

namespace Cli {

namespace {

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool EndsWith(const std::string& text, const char* end)
{
    const std::string e(end);
    return text.size() > e.size() && text.compare(text.size() - e.size(), e.size(), e) == 0;
}

} // namespace

bool IsWorldEntry(const std::string& entry)
{
    const std::string lower = Lower(entry);
    return EndsWith(lower, ".wmo") || EndsWith(lower, ".adt");
}

int RenderWorld(const std::string& archivePath, const std::string& entry, const std::string& out,
                const CThumbnailRenderer::View_t& view, const CArgs& parsed)
{
    CVellumObject archive;
    if (const int failed = OpenArchive(archive, archivePath, parsed))
        return failed;
    const std::shared_ptr<CEntrySource> source = archive.EntrySource();
    Scene::Scene_t scene;
    CWorldSceneBuilder::Options_t options;
    options.bakeTextures = false;   // the renderer draws stored textures only
    CWorldSceneBuilder builder(source, scene, options);
    CStatus status = CStatus::Ok();
    if (EndsWith(Lower(entry), ".wmo")) {
        status = builder.AddBuilding(entry);
    } else {
        // Alpha maps are not drawn, so the map index's say on their form is not needed.
        status = builder.AddTile(entry, false);
    }
    if (!status)
        return Fail("cannot render " + entry + ": " + status.Error());
    for (const std::string& skipped : builder.Report().skipped)
        std::cerr << "vellum: skipped " << skipped << '\n';

    CRenderModel prepared;
    prepared.Build(CSceneFlattener::ToModel(scene), [&](const std::string& name, std::vector<unsigned char>& bytes) {
        TResult<CEntrySource::Bytes_t> read = source->ReadAtMost(name, CBLP2PNGObject::MaxFileSize);
        if (!read)
            return false;
        bytes = std::move(read.Value());
        return true;
    });
    if (prepared.Empty())
        return Fail("cannot render " + entry + ": it draws no triangle");
    CThumbnailRenderer thumbnails;
    std::string error;
    if (!thumbnails.Start(error))
        return Fail("cannot draw without a window: " + error);
    CBLP2PNGObject::Image_t picture;
    if (!thumbnails.Render(prepared, view, picture.rgba, error))
        return Fail("cannot render " + out + ": " + error);
    picture.width = static_cast<uint32_t>(view.width);
    picture.height = static_cast<uint32_t>(view.height);
    picture.hasAlpha = true;
    const int written = CBLP2PNGObject().WritePNG(picture, out);
    return written == 0 ? 0 : Fail("cannot render " + out + ": " + CBLP2PNGObject::ResultText(written));
}

} // namespace Cli
