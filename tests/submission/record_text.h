#pragma once
// Small helpers to spell expected records field by field.

#include "submission/output_file.h"
#include "tests/support/amounts.h"
#include "util/money.h"

#include <QString>
#include <string>
#include <vector>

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

// A CrimsonLogic segment as its file holds it: the segment in pieces of 255 bytes, each
// blank-padded to 255 (without CR LF).
inline std::vector<std::string> GatewayLines(const std::string& segment) {
    std::vector<std::string> out;
    for (size_t from = 0; from == 0 || from < segment.size(); from += 255)
        out.push_back(Pad(segment.substr(std::min(from, segment.size()), 255), 255));
    return out;
}
// The segments as the file holds them: every piece followed by CR LF.
inline std::string GatewayBytes(const std::vector<std::string>& segments) {
    std::string out;
    for (const std::string& s : segments)
        for (const std::string& line : GatewayLines(s)) out += line + "\r\n";
    return out;
}
// The lines of a file's bytes, split at CR LF (the last, empty piece after the final CR LF
// left out).
inline std::vector<std::string> FileLines(const std::string& bytes) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t end = bytes.find("\r\n", pos);
        if (end == std::string::npos) {
            out.push_back(bytes.substr(pos));
            break;
        }
        out.push_back(bytes.substr(pos, end - pos));
        pos = end + 2;
    }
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
