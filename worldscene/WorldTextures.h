#pragma once
#include "BLP2PNGObject.h"
#include "EntrySource.h"
#include "Scene.h"

#include <map>
#include <memory>
#include <set>
#include <string>

// The textures of a world scene, each read once from the entry source: its
// PNG bytes for the scene's image (file names made from the texture's last
// name part, unique whatever the case and never leaving the folder they are
// written into), and its decoded pixels for baking terrain.
class CWorldTextures {
public:
    CWorldTextures(CEntrySource& source, Scene::Scene_t& scene) : source(source), scene(scene) {}

    // The scene image of the texture, or -1 when it cannot be read (counted
    // in Missing()).
    int Image(const std::string& textureName);
    // The decoded texture, or nullptr when it cannot be read.
    const CBLP2PNGObject::Image_t* Pixels(const std::string& textureName);
    // Adds a picture made here (a baked chunk) as an image of its own.
    int AddPicture(const std::string& wantedName, std::vector<unsigned char> png);

    unsigned Missing() const { return static_cast<unsigned>(missing.size()); }
    const std::set<std::string>& MissingNames() const { return missing; }

    // A file name made of name's last part: letters, digits, '-', '_' and
    // '.' kept, anything else '_'; never empty, never "." or "..".
    static std::string SafeName(const std::string& name);

private:
    std::string UniqueFileName(const std::string& wanted);
    static std::string Key(const std::string& name);

    CEntrySource& source;
    Scene::Scene_t& scene;
    CBLP2PNGObject codec;
    std::map<std::string, int> images;   // by lower-case texture name
    std::map<std::string, std::unique_ptr<CBLP2PNGObject::Image_t>> pixels;
    std::set<std::string> missing;
    std::set<std::string> fileNames;     // lower case
};
