/*
 * Implements the searching, editing, formatting and buffer access of the string class over one
 * std::string. Extracting methods return new strings, while the others change the text in place
 * and return a count, the new length or the string itself. Positions and counts are mostly clamped
 * to the text, and searches report -1 when nothing is found. Both Format overloads end in FormatV,
 * the one taking an id after LoadString has fetched the pattern.
 */
#include "AfxString.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "AfxApp.h"

namespace {
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
}  // namespace

CString CString::Left(int count) const {
    return CString(m_text.c_str(), Clamp(count, 0, GetLength()));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

// The start is clamped first, so that the room left after it cannot be negative. On "abcdef",
// Mid(4, 10) keeps start 4, cuts the count to 2 and gives "ef".
CString CString::Mid(int first, int count) const {
    first = Clamp(first, 0, GetLength());
    count = Clamp(count, 0, GetLength() - first);
    return CString(m_text.c_str() + first, count);
}

CString CString::Right(int count) const {
    count = Clamp(count, 0, GetLength());
    return CString(m_text.c_str() + GetLength() - count, count);
}

// The C library does the counting here, so set must not be null and the scan ends at the first
// zero character.
CString CString::SpanIncluding(LPCSTR set) const { return Left((int)std::strspn(*this, set)); }
CString CString::SpanExcluding(LPCSTR set) const { return Left((int)std::strcspn(*this, set)); }

int CString::Find(char ch, int start) const {
    if (start < 0 || start >= GetLength()) return -1;
    size_t at = m_text.find(ch, start);
    return at == std::string::npos ? -1 : (int)at;
}

int CString::Find(LPCSTR sub, int start) const {
    // A start equal to the length is allowed, unlike in the character search, so an empty sub is
    // found at the very end.
    if (!sub || start < 0 || start > GetLength()) return -1;
    size_t at = m_text.find(sub, start);
    return at == std::string::npos ? -1 : (int)at;
}

int CString::ReverseFind(char ch) const {
    size_t at = m_text.rfind(ch);
    return at == std::string::npos ? -1 : (int)at;
}

int CString::FindOneOf(LPCSTR set) const {
    size_t at = m_text.find_first_of(set ? set : "");
    return at == std::string::npos ? -1 : (int)at;
}

// The call takes a length, so zero characters inside the text do not stop it.
void CString::MakeUpper() { if (!m_text.empty()) CharUpperBuffA(&m_text[0], (DWORD)m_text.size()); }
void CString::MakeLower() { if (!m_text.empty()) CharLowerBuffA(&m_text[0], (DWORD)m_text.size()); }
void CString::MakeReverse() { m_text.assign(m_text.rbegin(), m_text.rend()); }

CString& CString::TrimLeft() {
    size_t n = 0;
    while (n < m_text.size() && std::isspace((unsigned char)m_text[n])) ++n;
    m_text.erase(0, n);
    return *this;
}

CString& CString::TrimRight() {
    size_t n = m_text.size();
    while (n > 0 && std::isspace((unsigned char)m_text[n - 1])) --n;
    m_text.resize(n);
    return *this;
}

CString& CString::TrimLeft(LPCSTR set) {
    size_t n = m_text.find_first_not_of(set ? set : "");
    // No character outside the set means the whole text goes. A null or empty set trims nothing,
    // as the first character already counts as outside it.
    m_text.erase(0, n == std::string::npos ? m_text.size() : n);
    return *this;
}

CString& CString::TrimRight(LPCSTR set) {
    size_t n = m_text.find_last_not_of(set ? set : "");
    m_text.resize(n == std::string::npos ? 0 : n + 1);
    return *this;
}

int CString::Replace(char from, char to) {
    int count = 0;
    for (char& c : m_text)
        if (c == from) { c = to; ++count; }
    return count;
}

int CString::Replace(LPCSTR from, LPCSTR to) {
    // An empty pattern would match at every position, so it replaces nothing.
    if (!from || !*from) return 0;
    std::string with = to ? to : "";
    size_t fromLen = std::strlen(from);
    int count = 0;
    // The search resumes after the inserted text, so a replacement containing the pattern is not
    // replaced again. Turning "a" into "aa" in "aba" gives "aabaa" and a count of 2.
    for (size_t at = m_text.find(from); at != std::string::npos; at = m_text.find(from, at + with.size())) {
        m_text.replace(at, fromLen, with);
        ++count;
    }
    return count;
}

int CString::Remove(char ch) {
    size_t before = m_text.size();
    std::string kept;
    for (char c : m_text)
        if (c != ch) kept += c;
    m_text.swap(kept);
    return (int)(before - m_text.size());
}

int CString::Insert(int index, char ch) {
    m_text.insert((size_t)Clamp(index, 0, GetLength()), 1, ch);
    return GetLength();
}

int CString::Insert(int index, LPCSTR text) {
    if (text) m_text.insert((size_t)Clamp(index, 0, GetLength()), text);
    return GetLength();
}

int CString::Delete(int index, int count) {
    // A position outside the text deletes nothing; a count running past the end is cut by erase.
    if (index >= 0 && index < GetLength() && count > 0) m_text.erase(index, count);
    return GetLength();
}

void CString::FormatV(LPCSTR format, va_list args) {
    va_list again;
    // The measuring call below uses up args, so the second pass needs its own copy, taken before
    // it.
    va_copy(again, args);
    int needed = std::vsnprintf(nullptr, 0, format, args);
    if (needed < 0) {
        m_text.clear();
    } else {
        // One more than the measured length, for the terminator vsnprintf writes; assign then
        // leaves it out.
        std::vector<char> buffer(needed + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, again);
        m_text.assign(buffer.data(), needed);
    }
    va_end(again);
}

void CString::Format(LPCSTR format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::Format(UINT formatId, ...) {
    CString format;
    // When the id is missing the pattern is empty, and so is the result.
    format.LoadString(formatId);
    va_list args;
    va_start(args, formatId);
    FormatV(format, args);
    va_end(args);
}

BOOL CString::LoadString(UINT id) {
    // A string table entry is at most 65535 characters; grow until it fits.
    std::vector<char> buffer(256);
    for (;;) {
        int got = ::LoadStringA(AfxGetResourceHandle(), id, buffer.data(), (int)buffer.size());
        if (got <= 0) { m_text.clear(); return FALSE; }
        // LoadStringA cuts a text that does not fit, so a result filling the buffer may be
        // incomplete and is read again with four times the room. With 256 bytes, 254 characters
        // are accepted and 255 are not.
        if (got < (int)buffer.size() - 1 || buffer.size() > 65536) {
            m_text.assign(buffer.data(), got);
            return TRUE;
        }
        buffer.resize(buffer.size() * 4);
    }
}

LPSTR CString::GetBuffer(int minLength) {
    if (minLength > GetLength()) m_text.resize(minLength);
    // std::string keeps a terminator after size(); callers may write it.
    return &m_text[0];
}

LPSTR CString::GetBufferSetLength(int length) {
    m_text.resize(length > 0 ? length : 0);
    return &m_text[0];
}

void CString::ReleaseBuffer(int newLength) {
    if (newLength < 0)
        newLength = (int)std::strlen(m_text.c_str());
    // The length can only shrink here: a newLength beyond what GetBuffer provided is clamped to
    // it.
    m_text.resize(Clamp(newLength, 0, GetLength()));
}
