#pragma once
// Text helpers over 8-bit texts. "Blank" is the space character only. Arguments marked
// "byte" are taken modulo 256, so the largest field they can produce is 255 characters.

#include <string>
#include <vector>

namespace ye {

using Byte = unsigned char;

// Texts are byte strings: one character is one byte.
std::string TrimBlanks(const std::string& s);
std::string TrimRightBlanks(const std::string& s);
std::string LeftText(const std::string& s, int n /*byte*/);
std::string RightText(const std::string& s, int n /*byte*/);
// Characters from the 1-based position start on, at most count; "" when start is past the
// end; start 0 behaves as 1.
std::string MidText(const std::string& s, int start /*byte*/, int count /*byte*/);
// Never cut: a text at least width long is returned unchanged.
std::string PadLeftText(const std::string& s, int width /*byte*/, char ch);
std::string PadRightText(const std::string& s, int width /*byte*/, char ch);
// Always exactly width characters: padded on the right with ch, or cut.
std::string FitText(const std::string& s, int width /*byte*/, char ch);
// Replaces every occurrence of oldText, left to right, without rescanning inserted text; the
// result is cut to the length of s. Texts of 0 or 1 characters come back unchanged.
std::string ReplaceText(const std::string& s, const std::string& oldText,
                        const std::string& newText);
std::string RepeatText(int n, const std::string& s);
// n copies of ch; "" when ch is the character with code 0.
std::string CharRun(int n /*byte*/, char ch);
std::string Blanks(int n);
// "1234.56" gives "1234.00"; a text without "." is returned unchanged.
std::string WholeDollarsText(const std::string& s);
// At most 256 parts; a delimiter found beyond the 255th character of the remaining text
// is not seen.
std::vector<std::string> SplitText(const std::string& text, const std::string& delim);
std::string RemoveChars(const std::string& text, const std::string& set);
int CountOccurrences(const std::string& text, const std::string& sub);

template <typename T> T Choose(bool cond, const T& a, const T& b) {
    return cond ? a : b;
}

}  // namespace ye
