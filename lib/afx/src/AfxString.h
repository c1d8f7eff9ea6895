#ifndef AFX_STRING_H
#define AFX_STRING_H

// The framework's text type: an 8-bit string that converts to a C string, so
// it passes straight to the ANSI Win32 calls. Format and LoadString cover the
// printf-style and resource texts the programs build their messages from.
#include <windows.h>

#include <cstdarg>
#include <string>

class CString {
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) = default;
    CString(LPCSTR text) : m_text(text ? text : "") {}
    CString(LPCSTR text, int length) : m_text(text ? text : "", text && length > 0 ? length : 0) {}
    CString(char ch, int repeat = 1) : m_text(repeat > 0 ? repeat : 0, ch) {}

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) = default;
    CString& operator=(LPCSTR text) { m_text = text ? text : ""; return *this; }
    CString& operator=(char ch) { m_text.assign(1, ch); return *this; }

    operator LPCSTR() const { return m_text.c_str(); }
    LPCSTR GetString() const { return m_text.c_str(); }

    int GetLength() const { return (int)m_text.size(); }
    BOOL IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    // Empties a text that held a secret, overwriting its whole buffer
    // first, so nothing of it is left in the memory given back.
    void Wipe() {
        m_text.resize(m_text.capacity());
        for (char& c : m_text) *static_cast<volatile char*>(&c) = 0;
        m_text.clear();
    }
    char GetAt(int i) const { return m_text[i]; }
    char operator[](int i) const { return m_text[i]; }
    void SetAt(int i, char ch) { m_text[i] = ch; }

    CString& operator+=(const CString& s) { m_text += s.m_text; return *this; }
    CString& operator+=(LPCSTR s) { if (s) m_text += s; return *this; }
    CString& operator+=(char ch) { m_text += ch; return *this; }
    friend CString operator+(const CString& a, const CString& b) { CString r(a); r += b; return r; }
    friend CString operator+(const CString& a, LPCSTR b) { CString r(a); r += b; return r; }
    friend CString operator+(LPCSTR a, const CString& b) { CString r(a); r += b; return r; }
    friend CString operator+(const CString& a, char b) { CString r(a); r += b; return r; }
    friend CString operator+(char a, const CString& b) { CString r(a); r += b; return r; }

    int Compare(LPCSTR s) const { return lstrcmpA(*this, s ? s : ""); }
    int CompareNoCase(LPCSTR s) const { return lstrcmpiA(*this, s ? s : ""); }
    friend bool operator==(const CString& a, LPCSTR b) { return a.m_text == (b ? b : ""); }
    friend bool operator==(LPCSTR a, const CString& b) { return b == a; }
    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    friend bool operator!=(const CString& a, LPCSTR b) { return !(a == b); }
    friend bool operator!=(LPCSTR a, const CString& b) { return !(b == a); }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator<(const CString& a, const CString& b) { return a.m_text < b.m_text; }

    CString Left(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Right(int count) const;
    CString SpanIncluding(LPCSTR set) const;
    CString SpanExcluding(LPCSTR set) const;

    int Find(char ch, int start = 0) const;
    int Find(LPCSTR sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(LPCSTR set) const;

    void MakeUpper();
    void MakeLower();
    void MakeReverse();
    CString& TrimLeft();
    CString& TrimRight();
    CString& Trim() { TrimRight(); return TrimLeft(); }
    CString& TrimLeft(LPCSTR set);
    CString& TrimRight(LPCSTR set);
    int Replace(char from, char to);
    int Replace(LPCSTR from, LPCSTR to);
    int Remove(char ch);
    int Insert(int index, char ch);
    int Insert(int index, LPCSTR text);
    int Delete(int index, int count = 1);

    // printf-style formatting; arguments that are strings must be passed as
    // LPCSTR (a CString argument does not compile, which is deliberate).
    void Format(LPCSTR format, ...);
    void FormatV(LPCSTR format, va_list args);
    // Formats a resource string of the current resource source.
    void Format(UINT formatId, ...);

    // Reads string id from the current resource source; FALSE (and an empty
    // string) when it is missing.
    BOOL LoadString(UINT id);

    // Writable buffer of at least minLength characters plus the terminator;
    // ReleaseBuffer takes the length back (-1: up to the first zero).
    LPSTR GetBuffer(int minLength);
    LPSTR GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

private:
    std::string m_text;
};

#endif
