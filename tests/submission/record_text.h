#pragma once
// Small helpers to spell expected records field by field.

#include "submission/output_file.h"
#include "tests/support/amounts.h"
#include "util/money.h"

#include <QString>
#include <string>

namespace ye::test {

// n blanks
inline std::string Sp(int n) {
    return std::string(static_cast<size_t>(n), ' ');
}
// text followed by blanks up to width
inline std::string Pad(const std::string& text, int width) {
    return text + Sp(width - static_cast<int>(text.size()));
}
// text repeated n times
inline std::string Times(const std::string& text, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += text;
    return out;
}

// A file in memory.
class MemoryFile : public submission::OutputFile {
public:
    void Write(const std::string& bytes) override { Bytes += bytes; }
    void Close() override { Closed = true; }
    std::string Bytes;
    bool Closed = false;
};

}  // namespace ye::test
