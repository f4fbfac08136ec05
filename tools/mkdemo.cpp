// Writes the demo folder: DIR/Data/demo.MPQ, DIR/cache/ and whatever
// definition files the areas add. Usage: mkdemo DIR
#include "DemoContent.h"
#include "MpqBuilder.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: mkdemo DIR\n";
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path work = argv[1];
    const fs::path data = work / "Data";
    std::error_code ec;
    fs::create_directories(data, ec);
    fs::create_directories(work / "cache", ec);
    if (!fs::is_directory(data) || !fs::is_directory(work / "cache")) {
        std::cerr << "mkdemo: cannot create folders under " << work << "\n";
        return 1;
    }

    CMpqBuilder archive;
    DemoContent::AddGeneral(archive);
    DemoContent::AddTables(archive, data.string(), work.string());
    DemoContent::AddTextures(archive);
    DemoContent::AddSounds(archive);
    DemoContent::AddModels(archive);

    std::string error;
    const std::string path = (data / "demo.MPQ").string();
    if (!archive.Write(path, &error)) {
        std::cerr << "mkdemo: " << error << "\n";
        return 1;
    }
    std::cout << "wrote " << path << " (" << archive.Count() << " entries)\n";
    return 0;
}
