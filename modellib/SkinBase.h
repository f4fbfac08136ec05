#pragma once

namespace Skin {

// One numbered part of a skin file: the header or a table.
class CBase {
public:
    explicit CBase(int number) : index(number) {}
    virtual ~CBase() = default;
    int Index() const { return index; }

private:
    int index;
};

} // namespace Skin
