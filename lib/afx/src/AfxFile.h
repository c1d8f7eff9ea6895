#ifndef AFX_FILE_H
#define AFX_FILE_H

// Files. CFile is a Win32 file handle with byte reads and writes; CStdioFile
// adds text lines through the C runtime's text mode (CR LF on disk, '\n' in
// memory). Failures are results, never exceptions: Open answers FALSE and
// fills the optional CFileException with the cause.
#include <windows.h>

#include <cstdio>

#include "AfxObject.h"
#include "AfxString.h"

class CFileException {
public:
    enum {
        none,
        generic,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };
    int m_cause = none;
    LONG m_lOsError = 0;
    CString m_strFileName;

    // The cause for a Win32 error code.
    static int OsErrorToCause(LONG error);
};

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    ~CFile() override;

    HANDLE m_hFile = INVALID_HANDLE_VALUE;

    virtual BOOL Open(LPCSTR path, UINT flags, CFileException* error = nullptr);
    virtual void Close();
    virtual UINT Read(void* buffer, UINT count);
    // FALSE when not every byte was written.
    virtual BOOL Write(const void* buffer, UINT count);
    virtual LONG Seek(LONG offset, UINT from);
    virtual DWORD GetLength() const;
    virtual BOOL SetLength(DWORD length);
    virtual DWORD GetPosition() const;
    virtual void Flush();
    DWORD SeekToEnd() { return (DWORD)Seek(0, end); }
    void SeekToBegin() { Seek(0, begin); }
    const CString& GetFilePath() const { return m_strFileName; }
    BOOL IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }

    static BOOL Remove(LPCSTR path) { return ::DeleteFileA(path); }
    static BOOL Rename(LPCSTR from, LPCSTR to) { return ::MoveFileA(from, to); }

protected:
    CString m_strFileName;
};

class CStdioFile : public CFile {
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile() = default;
    ~CStdioFile() override;

    FILE* m_pStream = nullptr;

    BOOL Open(LPCSTR path, UINT flags, CFileException* error = nullptr) override;
    void Close() override;
    UINT Read(void* buffer, UINT count) override;
    BOOL Write(const void* buffer, UINT count) override;
    LONG Seek(LONG offset, UINT from) override;
    DWORD GetLength() const override;
    BOOL SetLength(DWORD length) override;
    DWORD GetPosition() const override;
    void Flush() override;

    // Reads up to max - 1 characters, stopping after a '\n', which is kept;
    // null at the end of the file.
    LPSTR ReadString(LPSTR buffer, UINT max);
    // Reads one line without its line break; FALSE at the end of the file.
    BOOL ReadString(CString& line);
    BOOL WriteString(LPCSTR text);
};

#endif
