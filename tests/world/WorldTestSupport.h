#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The real world samples, read whole; empty when absent.
std::vector<uint8_t> RealWorldFile(const std::string& name);
