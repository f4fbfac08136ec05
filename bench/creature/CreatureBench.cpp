// The benchmark program of a model's displays:
//   bench_creature folder REALDATA DIR   writes a client data folder into DIR:
//                                        common.MPQ with the rabbit model, its
//                                        skin and texture, enUS/locale-enUS.MPQ
//                                        with the real client tables
//   bench_creature find REALDATA ROUNDS  the best time of the lookup alone
//                                        (tables read from files, laid out and
//                                        searched), "SECONDS DISPLAYS"
//   bench_creature measure CMD ARG...    runs CMD with its output thrown away and
//                                        prints "SECONDS PEAK_KB CPU_SECONDS"
#include "CreatureDisplays.h"
#include "MpqBuilder.h"
#include "MeasureCommand.h"
#include "TempDir.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> FileBytes(const std::string& path)
{
    const std::string bytes = ReadFileBytes(path);
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

int Folder(const std::string& real, const std::string& dir)
{
    CMpqBuilder common, locale;
    common.Add("Creature\\Rabbit\\Rabbit.m2", FileBytes(real + "/m2/Rabbit.m2"));
    common.Add("Creature\\Rabbit\\Rabbit00.skin", FileBytes(real + "/m2/Rabbit00.skin"));
    common.Add("Creature\\Rabbit\\RabbitSkin.blp", FileBytes(real + "/blp/RabbitSkin.blp"));
    for (const char* table : {"CreatureModelData", "CreatureDisplayInfo", "AnimationData"})
        locale.Add(std::string("DBFilesClient\\") + table + ".dbc", FileBytes(real + "/dbc/" + table + ".dbc"));
    std::error_code code;
    std::filesystem::create_directories(dir + "/enUS", code);
    std::string error;
    if (!common.Write(dir + "/common.MPQ", &error) || !locale.Write(dir + "/enUS/locale-enUS.MPQ", &error)) {
        std::fprintf(stderr, "bench_creature: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

int Find(const std::string& real, int rounds)
{
    // Each lookup reads the tables from disk, as the command does.
    class CDbcFolder : public CEntrySource {
    public:
        explicit CDbcFolder(std::string real) : real(std::move(real)) {}
        TResult<Bytes_t> ReadAtMost(const std::string& name, uint64_t) override
        {
            if (!Exists(name))
                return TResult<Bytes_t>::Fail("no " + name);
            return TResult<Bytes_t>::Ok(FileBytes(Path(name)));
        }
        bool Exists(const std::string& name) override { return std::filesystem::is_regular_file(Path(name)); }
        std::string Label() const override { return real; }

    private:
        std::string Path(const std::string& name) const { return real + "/dbc/" + name.substr(name.find('\\') + 1); }
        std::string real;
    } entries(real);
    double best = 1e9;
    size_t found = 0;
    for (int i = 0; i < rounds; ++i) {
        std::vector<CreatureDisplays::Display_t> displays;
        std::string error;
        const auto start = std::chrono::steady_clock::now();
        if (CreatureDisplays::Find(entries, "Creature\\Rabbit\\Rabbit.m2", {}, displays, error) != 0) {
            std::fprintf(stderr, "bench_creature: %s\n", error.c_str());
            return 1;
        }
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        found = displays.size();
    }
    std::printf("%.6f %zu\n", best, found);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "folder")
        return Folder(argv[2], argv[3]);
    if (argc == 4 && std::string(argv[1]) == "find")
        return Find(argv[2], std::atoi(argv[3]));
    if (argc >= 3 && std::string(argv[1]) == "measure")
        return MeasureCommand("bench_creature", argv + 2);
    std::fprintf(stderr, "usage: bench_creature folder REALDATA DIR | find REALDATA ROUNDS | measure CMD ARG...\n");
    return 2;
}
