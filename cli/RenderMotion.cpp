#include "RenderMotion.h"

#include "CliSupport.h"
#include "RenderModel.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Cli {

std::vector<std::string> CRenderMotion::WithOptions(std::vector<std::string> valueOptions)
{
    for (const char* option : {"--anim", "--time", "--turntable"})
        valueOptions.push_back(option);
    return valueOptions;
}

int CRenderMotion::Parse(const CArgs& parsed, bool batch, const CliCommand_t& command)
{
    const std::vector<std::string> anims = parsed.Values("--anim"), times = parsed.Values("--time"),
                                   turns = parsed.Values("--turntable");
    if (anims.size() > 1 || times.size() > 1 || turns.size() > 1)
        return UsageError(command, "--anim, --time and --turntable are given once");
    if (!anims.empty()) {
        if (anims[0].empty())
            return UsageError(command, "--anim takes an animation's name or number");
        anim = anims[0];
    }
    if (!times.empty()) {
        char* end = nullptr;
        seconds = std::strtod(times[0].c_str(), &end);
        if (times[0].empty() || *end != '\0' || !std::isfinite(seconds) || seconds < 0 || seconds > 1e6)
            return UsageError(command, "--time takes seconds, 0 or more");
        if (anim.empty())
            return UsageError(command, "--time needs --anim");
    }
    if (!turns.empty()) {
        const std::string& n = turns[0];
        if (batch)
            return UsageError(command, "--turntable draws one model, not --all");
        if (n.empty() || n.size() > 4 || n.find_first_not_of("0123456789") != std::string::npos ||
            std::atoi(n.c_str()) < 1 || std::atoi(n.c_str()) > 360)
            return UsageError(command, "--turntable takes a number of pictures, 1 to 360");
        turntable = std::atoi(n.c_str());
    }
    return 0;
}

std::string CRenderMotion::TurntablePath(const std::string& folder, const std::string& modelName, int index)
{
    const size_t slash = modelName.find_last_of("\\/");
    std::string base = slash == std::string::npos ? modelName : modelName.substr(slash + 1);
    const size_t dot = base.rfind('.');
    if (dot != std::string::npos && dot > 0)
        base.erase(dot);
    if (base.empty() || base == "." || base == "..")
        base = "model";
    char number[16];
    std::snprintf(number, sizeof number, "_%03d.png", index);
    return folder + "/" + base + number;
}

std::string CRenderMotion::Pose(const CRenderModel& model, std::vector<float>& bones) const
{
    bones.clear();
    if (anim.empty())
        return std::string();
    const CBonePose& pose = model.Pose();
    const int sequence = pose.FindSequence(anim);
    if (sequence < 0) {
        std::string names;
        for (size_t s = 0; s < pose.Sequences().size() && s < 12; ++s)
            names += (s == 0 ? "" : ", ") + pose.Sequences()[s].name;
        if (pose.Sequences().size() > 12)
            names += ", ...";
        return "no animation " + anim + " in the model" +
               (names.empty() ? std::string(" (it has none)") : " (it has " + names + ")");
    }
    const Geometry::Sequence_t& chosen = pose.Sequences()[static_cast<size_t>(sequence)];
    if (!chosen.keysInModel)
        return "the keys of " + anim + " lie in a separate .anim file, which is not read";
    pose.Evaluate(sequence, seconds, seconds, bones);
    return std::string();
}

} // namespace Cli
