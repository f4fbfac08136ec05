/*
 * Turns texture names into decoded pixels, PNG images in the scene and unique file names. Image
 * takes its pixels from Pixels, encodes them and appends the result to the scene; AddPicture
 * appends ready PNG bytes and bypasses both caches. Images and pixels are cached separately under
 * the same normalised key. The indexes handed out are positions in scene.images, so that list must
 * keep its order while they are in use.
 */
#include "WorldTextures.h"

#include <algorithm>
#include <cctype>

std::string CWorldTextures::Key(const std::string& name)
{
    std::string key = name;
    for (char& c : key)
        c = c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

std::string CWorldTextures::SafeName(const std::string& name)
{
    const size_t slash = name.find_last_of("\\/");
    std::string part = slash == std::string::npos ? name : name.substr(slash + 1);
    for (char& c : part) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (!(std::isalnum(u) && u < 128) && c != '-' && c != '_' && c != '.')
            c = '_';
    }
    if (part.size() > 100)
        part.resize(100);
    if (part.empty() || part.find_first_not_of('.') == std::string::npos)
        part = "texture";
    return part;
}

// The insert both tests and reserves a name, compared through Key so that names differing only in
// case collide. Wall.blp gives Wall.png; a later wall.blp from another folder finds wall.png taken
// and becomes wall_2.png.
std::string CWorldTextures::UniqueFileName(const std::string& wanted)
{
    std::string stem = SafeName(wanted);
    const size_t dot = stem.rfind('.');
    if (dot != std::string::npos && dot > 0)
        stem.resize(dot);
    std::string name = stem + ".png";
    for (int n = 2; !fileNames.insert(Key(name)).second; ++n)
        name = stem + "_" + std::to_string(n) + ".png";
    return name;
}

const CBLP2PNGObject::Image_t* CWorldTextures::Pixels(const std::string& textureName)
{
    const std::string key = Key(textureName);
    const auto found = pixels.find(key);
    if (found != pixels.end())
        return found->second.get();
    // The empty entry is made before the read, so a texture that fails stays null and later calls
    // return nullptr without reading it again.
    std::unique_ptr<CBLP2PNGObject::Image_t>& decoded = pixels[key];
    TResult<CEntrySource::Bytes_t> bytes = source.ReadAtMost(textureName, CBLP2PNGObject::MaxFileSize);
    auto image = std::make_unique<CBLP2PNGObject::Image_t>();
    if (bytes && codec.Decode(bytes.Value().data(), static_cast<uint32_t>(bytes.Value().size()), *image) == 0)
        decoded = std::move(image);
    else
        missing.insert(textureName);
    return decoded.get();
}

int CWorldTextures::Image(const std::string& textureName)
{
    const std::string key = Key(textureName);
    const auto found = images.find(key);
    if (found != images.end())
        return found->second;
    int index = -1;
    if (const CBLP2PNGObject::Image_t* decoded = Pixels(textureName)) {
        Scene::Image_t image;
        image.textureName = textureName;
        if (codec.EncodePNG(*decoded, image.png) == 0) {
            image.fileName = UniqueFileName(textureName);
            image.available = true;
            scene.images.push_back(std::move(image));
            index = static_cast<int>(scene.images.size() - 1);
        } else {
            missing.insert(textureName);
        }
    }
    // A failure is stored as -1 too, so later calls neither decode nor encode again.
    images[key] = index;
    return index;
}

int CWorldTextures::AddPicture(const std::string& wantedName, std::vector<unsigned char> png)
{
    Scene::Image_t image;
    image.textureName = wantedName;
    image.fileName = UniqueFileName(wantedName);
    image.png = std::move(png);
    image.available = true;
    image.repeatU = image.repeatV = false;
    scene.images.push_back(std::move(image));
    return static_cast<int>(scene.images.size() - 1);
}
