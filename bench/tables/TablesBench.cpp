// Benchmark helper for the table walks and the hex dump (bench/tables/run.sh
// drives it):
//   bench_tables make DIR [RECORDS FIELDS]  writes DIR/Wide.dbc with its
//       DBCFields.xml (integer, float and string columns) and DIR/big.bin (64 MiB)
//   bench_tables grid DIR      walks DIR/Wide.dbc into the grid store, then
//       saves it as "Grid Save ..." does; prints times and peak memory
//   bench_tables measure CMD... runs CMD with stdout to /dev/null; prints its
//       wall time and peak memory
//   bench_tables sort [ROWS]    sorts a grid store of ROWS rows (50,000) by an
//       integer, a float and a text column; prints each sort's time beside
//       the time of as many comparisons of the store's texts
#include "DbcFixtures.h"
#include "GridRowOrder.h"
#include "GridStore.h"
#include "MPQDBCFieldManager.h"
#include "ProgramRun.h"
#include "TableFile.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

long PeakKb()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int Make(const std::string& dir, int records, int fields)
{
    std::string dbc, xml;
    DbcFixtures::WideTable(records, fields, "Wide.dbc", dbc, xml);
    std::string big(64u << 20, '\0');
    uint64_t seed = 88172645463325252ull;
    for (size_t i = 0; i < big.size(); ++i) {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        // Mostly text with some binary, like archive contents.
        big[i] = static_cast<char>((seed & 3) ? 0x20 + (seed >> 8) % 95 : (seed >> 16) & 0xFF);
    }
    if (!DbcFixtures::WriteFile(dir + "/Wide.dbc", dbc) || !DbcFixtures::WriteFile(dir + "/DBCFields.xml", xml) ||
        !DbcFixtures::WriteFile(dir + "/big.bin", big)) {
        std::cerr << "bench_tables: cannot write into " << dir << "\n";
        return 1;
    }
    std::cout << "table_bytes " << dbc.size() << "\n";
    return 0;
}

int Grid(const std::string& dir)
{
    CMPQDBCFieldManager fields;
    if (fields.Load(dir + "/DBCFields.xml", false) != 0) {
        std::cerr << "bench_tables: no definitions in " << dir << "\n";
        return 1;
    }
    CGridStore grid;
    const double start = Now();
    if (TableFile::Show(TableFile::TF_DBC, dir + "/Wide.dbc", false, fields, &grid, &grid, nullptr) != 0) {
        std::cerr << "bench_tables: cannot walk " << dir << "/Wide.dbc\n";
        return 1;
    }
    const double walked = Now();
    const long walkPeak = PeakKb();
    if (grid.Save(dir + "/grid.txt") != 0) {
        std::cerr << "bench_tables: cannot save\n";
        return 1;
    }
    const double saved = Now();
    struct stat info;
    stat((dir + "/grid.txt").c_str(), &info);
    std::cout << "rows " << grid.RowCount() << "\ncolumns " << grid.ColumnCount() << "\nwalk_seconds "
              << walked - start << "\nwalk_peak_kb " << walkPeak << "\nsave_seconds " << saved - walked
              << "\npeak_kb " << PeakKb() << "\nsaved_bytes " << info.st_size << "\n";
    return 0;
}

uint64_t Next(uint64_t& seed)
{
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed;
}

// The best of rounds, in seconds.
template <class Work>
double Best(int rounds, Work work)
{
    double best = 1e9;
    for (int i = 0; i < rounds; ++i) {
        const double start = Now();
        work();
        best = std::min(best, Now() - start);
    }
    return best;
}

int Sort(int rows)
{
    // Cells as the walks write them: integers, floats in six digits, names.
    CGridStore grid;
    grid.SetColumns({{"ID", GridText::Kind::Integer}, {"Weight", GridText::Kind::Real}, {"Name", GridText::Kind::Text}});
    uint64_t seed = 88172645463325252ull;
    static const char* const syllables[] = {"ka", "lor", "the", "mi", "zan", "dor", "el", "ash", "ri", "vo"};
    for (int r = 0; r < rows; ++r) {
        grid.AppendRow();
        grid.SetCell(r, 0, std::to_string(static_cast<int32_t>(Next(seed) % 2000000) - 1000000));
        char number[64];
        std::snprintf(number, sizeof(number), "%#g", static_cast<double>(Next(seed) % 100000) / 7.0);
        grid.SetCell(r, 1, number);
        std::string name;
        for (int k = 0, n = 2 + static_cast<int>(Next(seed) % 4); k < n; ++k)
            name += syllables[Next(seed) % 10];
        grid.SetCell(r, 2, name);
    }

    const int rounds = 5;
    double worst = 0;
    for (int column = 0; column < 3; ++column) {
        CGridRowOrder order;
        const double sorted = Best(rounds, [&] { order.Sort(grid, column, CGridRowOrder::RO_ASCENDING); });
        const uint64_t comparisons = order.LastComparisons();
        // The same number of comparisons of the store's texts, between rows
        // picked beforehand.
        std::vector<int32_t> left(comparisons), right(comparisons);
        for (uint64_t i = 0; i < comparisons; ++i) {
            left[i] = static_cast<int32_t>(Next(seed) % static_cast<uint64_t>(rows));
            right[i] = static_cast<int32_t>(Next(seed) % static_cast<uint64_t>(rows));
        }
        volatile uint64_t sink = 0;
        const double compared = Best(rounds, [&] {
            uint64_t less = 0;
            for (uint64_t i = 0; i < comparisons; ++i)
                less += grid.GetCell(left[i], column) < grid.GetCell(right[i], column);
            sink = sink + less;
        });
        const double ratio = sorted / compared;
        worst = std::max(worst, ratio);
        std::cout << "column " << grid.ColumnTitle(column) << "\nsort_seconds " << sorted << "\ncomparisons "
                  << comparisons << "\ncompare_seconds " << compared << "\nratio " << ratio << "\n";
    }
    std::cout << "rows " << rows << "\nworst_ratio " << worst << "\n";
    return 0;
}

int Measure(char** command)
{
    std::vector<std::string> args;
    for (; *command != nullptr; ++command)
        args.push_back(*command);
    ProgramOptions_t options;
    options.outputFile = "/dev/null";
    const double start = Now();
    const ProgramResult_t result = RunProgram(args, options);
    const double end = Now();
    std::cout << "seconds " << end - start << "\npeak_kb " << result.peakRssKiB << "\nexit " << result.exitCode
              << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "make" && (argc == 3 || argc == 5))
        return Make(argv[2], argc == 5 ? std::atoi(argv[3]) : 50000, argc == 5 ? std::atoi(argv[4]) : 234);
    if (mode == "grid" && argc == 3)
        return Grid(argv[2]);
    if (mode == "measure" && argc > 2)
        return Measure(argv + 2);
    if (mode == "sort" && argc <= 3)
        return Sort(argc == 3 ? std::atoi(argv[2]) : 50000);
    std::cerr << "usage: bench_tables make DIR [RECORDS FIELDS] | grid DIR | measure CMD [ARGS...] | sort [ROWS]\n";
    return 2;
}
