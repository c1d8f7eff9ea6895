#ifndef PINGWELL_TEXT_FILE_H
#define PINGWELL_TEXT_FILE_H

// A list file as lines of text through the C library's streams. A file
// opened for writing is kept until Close, which saves it whole through the
// shared safe save (written beside the old one, flushed, moved over it), so
// a failed save, a download or a crash never leaves half a list behind.
#include <cstdio>
#include <string>

class CTextFile {
public:
    CTextFile();
    virtual ~CTextFile();

    // 1 when open; mode as the C library takes it ("r+t", "w+t").
    virtual int Open(const std::string& path, const std::string& mode);
    // 1 when an open file was closed without error; for a file opened for
    // writing, 1 when it was saved, or when a write had failed (the old file
    // is kept and the write's failure was already told).
    virtual int Close();
    // One line without its break; 0 when there is none. A single leftover
    // line break is skipped first; only the real end of the file ends a
    // line early (every byte value is an ordinary character).
    virtual int ReadLine(std::string* line);
    // The bytes as one block; 1 on success (an empty string fails).
    virtual int WriteString(const std::string& text);
    // The file dialog of a list file (open, or save as): 1 with a path,
    // 0 and an empty path when cancelled. A plain text file has none.
    virtual int ChooseFile(int open, std::string* path);

private:
    enum { ReadBlock = 64 * 1024 };
    // The next byte read, EOF at the end.
    int NextByte();

    std::FILE* file_ = nullptr;
    std::string buffer_;  // read ahead, from read_ on
    std::size_t read_ = 0;
    std::string path_;
    std::string written_;  // the new contents, saved by Close
    bool writing_ = false;
    bool textMode_ = false;
    bool writeFailed_ = false;
};

// The list file with the file dialogs of the import and export commands.
class CListTextFile : public CTextFile {
public:
    int ChooseFile(int open, std::string* path) override;
};

// How a line of a file written in text mode ends: CR LF on the target, as
// the C library's text mode wrote it; LF on the host.
const char* PwTextLineBreak();

#endif
