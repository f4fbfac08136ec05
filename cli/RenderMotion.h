#pragma once
#include <string>
#include <vector>

#include "CliCommand.h"

class CRenderModel;

namespace Cli {

class CArgs;

// What moment `vellum render` draws, and from how many sides: --anim NAME|ID
// and --time SECONDS pose the model as that sequence shows it then (skinned
// on the GPU); --turntable N draws N pictures around it into a folder.
class CRenderMotion {
public:
    // The value options it reads, added to the command's own.
    static std::vector<std::string> WithOptions(std::vector<std::string> valueOptions);

    // 0, or the exit code after the usage line.
    int Parse(const CArgs& parsed, bool batch, const CliCommand_t& command);

    // Pictures around the model; 0: one picture as --yaw says.
    int Turntable() const { return turntable; }
    // The picture number index of a turntable in folder: folder/NAME_000.png,
    // NAME being the model's file name without its suffix.
    static std::string TurntablePath(const std::string& folder, const std::string& modelName, int index);

    // The bone matrices of the chosen moment for the prepared model (empty:
    // the rest pose); "" or why the model cannot show it (no such
    // animation, its keys in a separate .anim file).
    std::string Pose(const CRenderModel& model, std::vector<float>& bones) const;

private:
    std::string anim;   // empty: the rest pose
    double seconds = 0;
    int turntable = 0;
};

} // namespace Cli
