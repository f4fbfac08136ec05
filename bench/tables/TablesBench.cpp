// Benchmark helper for the table walks and the hex dump (bench/tables/run.sh
// drives it):
//   bench_tables make DIR [RECORDS FIELDS]  writes DIR/Wide.dbc with its
//       DBCFields.xml (integer, float and string columns) and DIR/big.bin (64 MiB)
//   bench_tables grid DIR      walks DIR/Wide.dbc into the grid store, then
//       saves it as "Grid Save ..." does; prints times and peak memory
//   bench_tables measure CMD... runs CMD with stdout to /dev/null; prints its
//       wall time and peak memory
#include "DbcFixtures.h"
#include "GridStore.h"
#include "MPQDBCFieldManager.h"
#include "TableFile.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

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

int Measure(char** command)
{
    const double start = Now();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        execvp(command[0], command);
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    if (child < 0 || wait4(child, &status, 0, &usage) < 0)
        return 1;
    const double end = Now();
    std::cout << "seconds " << end - start << "\npeak_kb " << usage.ru_maxrss << "\nexit "
              << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << "\n";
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
    std::cerr << "usage: bench_tables make DIR [RECORDS FIELDS] | grid DIR | measure CMD [ARGS...]\n";
    return 2;
}
