#pragma once

namespace M2 {

// One numbered part of a model: the header, the name or a table.
class CBase {
public:
    explicit CBase(int number) : index(number) {}
    virtual ~CBase() = default;
    int Index() const { return index; }

private:
    int index;
};

} // namespace M2
