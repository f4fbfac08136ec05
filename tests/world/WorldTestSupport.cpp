#include "WorldTestSupport.h"

#include <fstream>
#include <iterator>

std::vector<uint8_t> RealWorldFile(const std::string& name)
{
    std::ifstream in(std::string(VELLUM_REALDATA_DIR) + "/world/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
