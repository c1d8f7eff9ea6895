/*
 * Opens, reads, writes and resizes files, either straight on a Win32 handle or through a C runtime
 * stream laid over that handle. CStdioFile::Open first lets CFile::Open apply the access, sharing
 * and creation flags, then gives the handle to the stream, which owns it from then on. While a
 * stream is open, reads, writes and seeks go through it, because its buffer and position can
 * differ from the handle's. Positions and lengths are 32-bit throughout.
 */
#include "AfxFile.h"

#include <fcntl.h>
#include <io.h>

#include <cstring>
#include <string>

IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CStdioFile, CFile)

int CFileException::OsErrorToCause(LONG error) {
    switch (error) {
    case NO_ERROR: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_DIRECTORY:
    case ERROR_BAD_NETPATH: return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return accessDenied;
    case ERROR_INVALID_HANDLE: return invalidFile;
    case ERROR_CURRENT_DIRECTORY: return removeCurrentDir;
    case ERROR_CANNOT_MAKE: return directoryFull;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK: return badSeek;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_LOCK_VIOLATION: return lockViolation;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL: return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    default: return generic;
    }
}

namespace {
void Report(CFileException* error, LPCSTR path) {
    if (!error) return;
    // Must be read before any other system call can replace the error of the one that failed.
    error->m_lOsError = (LONG)::GetLastError();
    error->m_cause = CFileException::OsErrorToCause(error->m_lOsError);
    error->m_strFileName = path;
}
}  // namespace

CFile::~CFile() {
    if (m_hFile != INVALID_HANDLE_VALUE) ::CloseHandle(m_hFile);
}

BOOL CFile::Open(LPCSTR path, UINT flags, CFileException* error) {
    Close();
    // The access mode is a two-bit value and sharing a three-bit one, so both are masked and
    // compared whole: shareDenyRead (0x30) contains the bits of shareExclusive and shareDenyWrite.
    // For example, flags 0x1021 give GENERIC_WRITE, FILE_SHARE_READ and CREATE_ALWAYS.
    DWORD access = (flags & 3) == modeWrite ? GENERIC_WRITE
                   : (flags & 3) == modeReadWrite ? GENERIC_READ | GENERIC_WRITE
                                                  : GENERIC_READ;
    DWORD share;
    switch (flags & 0x70) {
    case shareExclusive: share = 0; break;
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    default: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    }
    // modeNoTruncate counts only together with modeCreate; without modeCreate the file must
    // already exist.
    DWORD create = (flags & modeCreate) ? ((flags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS) : OPEN_EXISTING;
    HANDLE file = ::CreateFileA(path, access, share, nullptr, create, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        Report(error, path);
        return FALSE;
    }
    m_hFile = file;
    m_strFileName = path;
    return TRUE;
}

void CFile::Close() {
    if (m_hFile != INVALID_HANDLE_VALUE) ::CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
}

// 0 stands for both the end of the file and a failed read.
UINT CFile::Read(void* buffer, UINT count) {
    DWORD got = 0;
    if (!::ReadFile(m_hFile, buffer, count, &got, nullptr)) return 0;
    return got;
}

BOOL CFile::Write(const void* buffer, UINT count) {
    DWORD written = 0;
    return ::WriteFile(m_hFile, buffer, count, &written, nullptr) && written == count;
}

LONG CFile::Seek(LONG offset, UINT from) {
    DWORD moved = ::SetFilePointer(m_hFile, offset, nullptr, from);
    return moved == INVALID_SET_FILE_POINTER ? -1 : (LONG)moved;
}

DWORD CFile::GetLength() const { return ::GetFileSize(m_hFile, nullptr); }

BOOL CFile::SetLength(DWORD length) {
    // SetEndOfFile cuts or extends at the current position, so the pointer is moved to length and
    // then put back, clamped to the new end. With length 200, a position of 500 becomes 200 and a
    // position of 100 stays.
    DWORD position = GetPosition();
    if (::SetFilePointer(m_hFile, (LONG)length, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return FALSE;
    BOOL ok = ::SetEndOfFile(m_hFile);
    ::SetFilePointer(m_hFile, (LONG)(position < length ? position : length), nullptr, FILE_BEGIN);
    return ok;
}

DWORD CFile::GetPosition() const { return ::SetFilePointer(m_hFile, 0, nullptr, FILE_CURRENT); }

void CFile::Flush() { ::FlushFileBuffers(m_hFile); }

// The base destructor knows only the raw handle, so the stream is closed here, which also writes
// out its buffered data.
CStdioFile::~CStdioFile() { Close(); }

BOOL CStdioFile::Open(LPCSTR path, UINT flags, CFileException* error) {
    Close();
    // The file is opened through CFile's rules (creation, sharing), then
    // handed to the C runtime for buffered text or binary access.
    if (!CFile::Open(path, flags, error)) return FALSE;
    int osFlags = (flags & typeBinary) ? _O_BINARY : _O_TEXT;
    const char* mode;
    // The stream's direction has to match the access the handle was opened with.
    switch (flags & 3) {
    case modeWrite: osFlags |= _O_WRONLY; mode = "w"; break;
    case modeReadWrite: osFlags |= _O_RDWR; mode = "r+"; break;
    default: osFlags |= _O_RDONLY; mode = "r"; break;
    }
    std::string fullMode = std::string(mode) + ((flags & typeBinary) ? "b" : "t");
    int fd = _open_osfhandle((intptr_t)m_hFile, osFlags);
    FILE* stream = fd >= 0 ? _fdopen(fd, fullMode.c_str()) : nullptr;
    if (!stream) {
        // Once _open_osfhandle succeeds, the descriptor owns the handle and closing it closes
        // both; before that the handle must be closed directly.
        if (fd >= 0) _close(fd); else ::CloseHandle(m_hFile);
        m_hFile = INVALID_HANDLE_VALUE;
        if (error) {
            error->m_cause = CFileException::tooManyOpenFiles;
            error->m_strFileName = path;
        }
        return FALSE;
    }
    m_pStream = stream;
    return TRUE;
}

void CStdioFile::Close() {
    if (m_pStream) {
        std::fclose(m_pStream);  // closes the handle too
        m_pStream = nullptr;
        // Cleared so that CFile::Close does not close the same handle a second time.
        m_hFile = INVALID_HANDLE_VALUE;
    }
    CFile::Close();
}

UINT CStdioFile::Read(void* buffer, UINT count) {
    return m_pStream ? (UINT)std::fread(buffer, 1, count, m_pStream) : 0;
}

BOOL CStdioFile::Write(const void* buffer, UINT count) {
    return m_pStream && std::fwrite(buffer, 1, count, m_pStream) == count;
}

LONG CStdioFile::Seek(LONG offset, UINT from) {
    if (!m_pStream || std::fseek(m_pStream, offset, (int)from) != 0) return -1;
    // fseek reports only success, so the new position is asked for separately, to answer as
    // CFile::Seek does.
    return std::ftell(m_pStream);
}

DWORD CStdioFile::GetLength() const {
    if (!m_pStream) return 0;
    // Buffered writes must reach the file first, or its size would not include them.
    std::fflush(m_pStream);
    return ::GetFileSize(m_hFile, nullptr);
}

BOOL CStdioFile::SetLength(DWORD length) {
    if (!m_pStream) return FALSE;
    std::fflush(m_pStream);
    long position = std::ftell(m_pStream);
    if (_chsize(_fileno(m_pStream), (long)length) != 0) return FALSE;
    std::fseek(m_pStream, position < (long)length ? position : (long)length, SEEK_SET);
    return TRUE;
}

DWORD CStdioFile::GetPosition() const { return m_pStream ? (DWORD)std::ftell(m_pStream) : 0; }

// Hands the buffer to the system only; unlike CFile::Flush, it does not call FlushFileBuffers.
void CStdioFile::Flush() {
    if (m_pStream) std::fflush(m_pStream);
}

LPSTR CStdioFile::ReadString(LPSTR buffer, UINT max) {
    if (!m_pStream || max == 0) return nullptr;
    return std::fgets(buffer, (int)max, m_pStream);
}

BOOL CStdioFile::ReadString(CString& line) {
    line.Empty();
    if (!m_pStream) return FALSE;
    char chunk[256];
    bool any = false;
    // A line longer than the chunk is gathered in pieces: for 300 characters, the first pass
    // appends 255 without a break, and the second appends 45, drops the '\n' and returns.
    while (std::fgets(chunk, sizeof chunk, m_pStream)) {
        any = true;
        size_t length = std::strlen(chunk);
        if (length && chunk[length - 1] == '\n') {
            chunk[length - 1] = '\0';
            line += chunk;
            return TRUE;
        }
        line += chunk;
    }
    // A last line without a line break still counts as a line; FALSE means nothing was read. An
    // empty line gives TRUE with empty text.
    return any;
}

// No line break is added, so the caller includes the '\n'.
BOOL CStdioFile::WriteString(LPCSTR text) {
    return m_pStream && std::fputs(text, m_pStream) >= 0;
}
