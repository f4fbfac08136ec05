#include "CliSupport.h"

#include "BatchWriter.h"
#include "ModelObject.h"
#include "ModelStrings.h"
#include "VellumObject.h"

#include <iconv.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <vector>

namespace Cli {

int Fail(const std::string& message)
{
    std::cerr << "vellum: " << message << '\n';
    return 1;
}

int UsageError(const CliCommand_t& command, const std::string& reason)
{
    if (!reason.empty())
        std::cerr << "vellum " << command.name << ": " << reason << '\n';
    std::cerr << command.usage;
    return 2;
}

std::vector<std::string> WithArchiveOptions(std::vector<std::string> valueOptions)
{
    valueOptions.push_back("--locale");
    valueOptions.push_back("--listfile");
    return valueOptions;
}

int OpenArchive(CVellumObject& archive, const std::string& path, const CArgs& parsed)
{
    CVellumObject::OpenOptions_t options;
    const std::vector<std::string> locales = parsed.Values("--locale");
    if (!locales.empty())
        options.locale = locales.back();
    options.listFiles = parsed.Values("--listfile");
    std::error_code code;
    const bool folder = std::filesystem::is_directory(path, code);
    if (archive.Open(path, options) == 0)
        return 0;
    if (folder)
        return Fail("cannot open data folder " + path + ": " + archive.OpenError());
    if (archive.OpenError().rfind("cannot read list file", 0) == 0)
        return Fail(archive.OpenError());
    return Fail("cannot open archive " + path);
}

std::shared_ptr<CVellumObject> WorkerArchive(CVellumObject& opened, size_t worker, const std::string& path,
                                             const CArgs& parsed)
{
    if (worker == 0)
        return std::shared_ptr<CVellumObject>(&opened, [](CVellumObject*) {});
    auto own = std::make_shared<CVellumObject>();
    if (OpenArchive(*own, path, parsed) != 0)
        return nullptr;
    return own;
}

int PrepareModels(CModelObject& models, const std::string& dataDir, const std::string& archivePath,
                  bool openArchive, const CArgs& parsed, CVellumObject& archive)
{
    std::error_code code;
    if (openArchive || std::filesystem::is_directory(archivePath, code)) {
        if (const int failed = OpenArchive(archive, archivePath, parsed))
            return failed;
    }
    if (archive.IsFolder())
        return models.UseSource(archive.EntrySource()) == 0 ? 0 : Fail("cannot read " + archivePath);
    if (models.Init(Figurant::Widen(dataDir), true) != 0)
        return Fail("cannot list data directory " + dataDir);
    return 0;
}

int Help(const CliCommand_t& command)
{
    std::cout << command.usage;
    return 0;
}

CArgs::CArgs(const std::vector<std::string>& args, const std::vector<std::string>& flags,
             const std::vector<std::string>& valueOptions)
{
    bool onlyPositionals = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (onlyPositionals || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            positionals.push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyPositionals = true;
        } else if (arg == "--help") {
            help = true;
        } else if (std::find(flags.begin(), flags.end(), arg) != flags.end()) {
            setFlags.push_back(arg);
        } else if (std::find(valueOptions.begin(), valueOptions.end(), arg) != valueOptions.end()) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return;
            }
            values.emplace_back(arg, args[++i]);
        } else {
            error = "unknown option " + arg;
            return;
        }
    }
}

bool CArgs::Flag(const std::string& name) const
{
    return std::find(setFlags.begin(), setFlags.end(), name) != setFlags.end();
}

std::vector<std::string> CArgs::Values(const std::string& name) const
{
    std::vector<std::string> out;
    for (const auto& value : values)
        if (value.first == name)
            out.push_back(value.second);
    return out;
}

bool JobCount(const CArgs& parsed, unsigned& jobs, std::string& why)
{
    const std::vector<std::string> given = parsed.Values("--jobs");
    jobs = CBatchWriter::DefaultJobs();
    if (given.empty())
        return true;
    const std::string& text = given.back();
    if (given.size() > 1 || text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos ||
        std::stoul(text) < 1 || std::stoul(text) > 1024) {
        why = "--jobs takes a number from 1 to 1024 (default: the number of processors)";
        return false;
    }
    jobs = static_cast<unsigned>(std::stoul(text));
    return true;
}

namespace {

// "12.3 MB": what a progress line has room for.
std::string ByteCount(uint64_t bytes)
{
    const char* const units[] = {"B", "KB", "MB", "GB", "TB"};
    double value = static_cast<double>(bytes);
    size_t unit = 0;
    while (value >= 1024 && unit + 1 < sizeof units / sizeof *units) {
        value /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", value, units[unit]);
    return text;
}

} // namespace

CProgress::CProgress(size_t total) : total(total), terminal(::isatty(2) != 0) {}

CProgress::~CProgress()
{
    Finish();
}

void CProgress::Step(const std::string& label)
{
    ++done;
    if (!terminal || total == 0)
        return;
    const int percent = static_cast<int>(done * 100 / total);
    if (percent == lastPercent && done != total)
        return;
    lastPercent = percent;
    const int width = 30;
    const int filled = percent * width / 100;
    std::string shown = label.size() > 40 ? "..." + label.substr(label.size() - 37) : label;
    std::cerr << "\r[" << std::string(filled, '#') << std::string(width - filled, ' ') << "] " << percent << "% "
              << done << '/' << total << ' ' << ByteCount(bytes) << ' ' << shown << "\x1b[K" << std::flush;
}

void CProgress::Finish()
{
    if (terminal && !finished && lastPercent >= 0)
        std::cerr << '\n';
    finished = true;
}

// Through the C library's converter: the program runs in the "C" locale,
// where the locale's own conversion would refuse everything above 127.
bool WideFromUTF8(const std::string& path, std::wstring& wide)
{
    wide.clear();
    if (path.empty())
        return true;
    iconv_t converter = iconv_open("WCHAR_T", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return false;
    std::vector<wchar_t> out(path.size() + 1);
    char* in = const_cast<char*>(path.data());
    size_t inLeft = path.size();
    char* to = reinterpret_cast<char*>(out.data());
    size_t outLeft = out.size() * sizeof(wchar_t);
    const size_t result = iconv(converter, &in, &inLeft, &to, &outLeft);
    iconv_close(converter);
    if (result == static_cast<size_t>(-1) || inLeft != 0)
        return false;
    wide.assign(out.data(), reinterpret_cast<wchar_t*>(to));
    return true;
}

} // namespace Cli
