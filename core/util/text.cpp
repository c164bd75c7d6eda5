/*
 * Fixed-width helpers over byte strings. Each length, width and position passes through AsByte,
 * which keeps only the low 8 bits, so 300 acts as 44 and -1 as 255. Positions in MidText are
 * 1-based, padding never shortens a text, fitting always yields the exact width, and splitting and
 * replacing keep fixed limits on their output.
 */
#include "util/text.h"

#include <algorithm>

namespace ye {

namespace {
int AsByte(int n) {
    return static_cast<Byte>(n);
}
}  // namespace

std::string TrimBlanks(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(' ');
    return s.substr(first, last - first + 1);
}

std::string TrimRightBlanks(const std::string& s) {
    const auto last = s.find_last_not_of(' ');
    if (last == std::string::npos) return {};
    return s.substr(0, last + 1);
}

// LeftText("ABC", 258) gives "AB", because 258 becomes 2.
std::string LeftText(const std::string& s, int n) {
    return s.substr(0, std::min<size_t>(AsByte(n), s.size()));
}

std::string RightText(const std::string& s, int n) {
    const size_t k = std::min<size_t>(AsByte(n), s.size());
    return s.substr(s.size() - k);
}

std::string MidText(const std::string& s, int start, int count) {
    size_t from = AsByte(start);
    if (from == 0) from = 1;
    if (from > s.size()) return {};
    // MidText("ABCDE", 2, 3) starts at index 1 and gives "BCD"; substr itself stops at the end of
    // s when count reaches past it.
    return s.substr(from - 1, AsByte(count));
}

std::string PadLeftText(const std::string& s, int width, char ch) {
    const size_t w = AsByte(width);
    if (s.size() >= w) return s;
    return std::string(w - s.size(), ch) + s;
}

std::string PadRightText(const std::string& s, int width, char ch) {
    const size_t w = AsByte(width);
    if (s.size() >= w) return s;
    return s + std::string(w - s.size(), ch);
}

std::string FitText(const std::string& s, int width, char ch) {
    const size_t w = AsByte(width);
    if (s.size() < w) return PadRightText(s, width, ch);
    return s.substr(0, w);
}

std::string ReplaceText(const std::string& s, const std::string& oldText,
                        const std::string& newText) {
    if (s.size() <= 1) return s;
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        // An empty oldText never matches, so the text is copied unchanged.
        if (!oldText.empty() && s.compare(i, oldText.size(), oldText) == 0) {
            out += newText;
            i += oldText.size();
        } else {
            out += s[i];
            ++i;
        }
    }
    // The cut to the original length: ReplaceText("a-b", "-", "--") builds "a--b" and returns
    // "a--".
    if (out.size() > s.size()) out.resize(s.size());
    return out;
}

std::string RepeatText(int n, const std::string& s) {
    std::string out;
    // A count of zero or less gives an empty text.
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

std::string CharRun(int n, char ch) {
    if (ch == '\0') return {};
    return std::string(AsByte(n), ch);
}

std::string Blanks(int n) {
    return n > 0 ? std::string(static_cast<size_t>(n), ' ') : std::string();
}

std::string WholeDollarsText(const std::string& s) {
    const auto dot = s.find('.');
    if (dot == std::string::npos) return s;
    // Everything after the first dot is replaced, so "12.5" gives "12.00" and "1.2.3" gives
    // "1.00".
    return s.substr(0, dot) + ".00";
}

std::vector<std::string> SplitText(const std::string& text, const std::string& delim) {
    std::vector<std::string> parts;
    std::string rest = text;
    while (parts.size() < 255 && !delim.empty()) {
        // Only the first 255 characters of the remaining text are searched.
        const std::string window = rest.substr(0, 255);
        const auto pos = window.find(delim);
        if (pos == std::string::npos) break;
        parts.push_back(rest.substr(0, pos));
        rest = rest.substr(pos + delim.size());
    }
    // The text after the last delimiter found is always the final part: "a,b" split at "," gives
    // "a" and "b", and an empty delimiter gives the whole text as one part.
    parts.push_back(rest);
    return parts;
}

std::string RemoveChars(const std::string& text, const std::string& set) {
    std::string out;
    for (char c : text)
        if (set.find(c) == std::string::npos) out += c;
    return out;
}

int CountOccurrences(const std::string& text, const std::string& sub) {
    if (sub.empty()) return 0;
    int n = 0;
    // Matches do not overlap, since the search resumes after each one, so "aaaa" holds "aa" twice.
    for (size_t pos = text.find(sub); pos != std::string::npos;
         pos = text.find(sub, pos + sub.size()))
        ++n;
    return n;
}

}  // namespace ye
