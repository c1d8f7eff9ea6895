#include "TextFile.h"

#include "TmySafeSave.h"

CTextFile::CTextFile() {}

CTextFile::~CTextFile() {
    if (file_ || writing_) Close();
}

int CTextFile::Open(const std::string& path, const std::string& mode) {
    if (file_ || writing_) Close();
    path_ = path;
    buffer_.clear();
    read_ = 0;
    written_.clear();
    writing_ = false;
    writeFailed_ = false;
    if (!mode.empty() && mode[0] == 'w') {
        // The new list is kept until Close saves it whole; a file that
        // cannot be made beside the old one fails now, as an open would.
        if (TmySafeSaveCanCreate(path)) {
            writing_ = true;
            textMode_ = mode.find('b') == std::string::npos;
        }
        return writing_ ? 1 : 0;
    }
    // Read as bytes: the C library's text mode would end a line list at
    // the first Ctrl-Z, and the line reader takes either line break.
    file_ = std::fopen(path.c_str(), "rb");
    return file_ ? 1 : 0;
}

int CTextFile::Close() {
    if (writing_) {
        writing_ = false;
        std::string text;
        text.swap(written_);
        if (writeFailed_) return 1;
        return TmySafeSave(path_, text) == kTmySaveOk ? 1 : 0;
    }
    if (!file_) return 0;
    int closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return closed;
}

int CTextFile::ReadLine(std::string* line) {
    line->clear();
    if (!file_) return 0;
    int c = NextByte();
    if (c == '\n' || c == '\r') c = NextByte();
    if (c == EOF) return 0;
    for (;;) {
        if (c == EOF || c == '\n' || c == '\r') return 1;
        *line += char(c);
        // The rest of the line within the buffer in one piece.
        std::size_t end = read_;
        while (end < buffer_.size() && buffer_[end] != '\n' && buffer_[end] != '\r') ++end;
        line->append(buffer_, read_, end - read_);
        read_ = end;
        c = NextByte();
    }
}

int CTextFile::NextByte() {
    if (read_ == buffer_.size()) {
        // Whole blocks at a time: a byte at a time through the C library
        // costs a lock and a call per character.
        buffer_.resize(ReadBlock);
        buffer_.resize(std::fread(&buffer_[0], 1, ReadBlock, file_));
        read_ = 0;
        if (buffer_.empty()) return EOF;
    }
    return static_cast<unsigned char>(buffer_[read_++]);
}

int CTextFile::WriteString(const std::string& text) {
    if (!writing_ || text.empty()) {
        writeFailed_ = true;
        return 0;
    }
    for (char c : text) {
        if (c != '\n' || !textMode_) {
            written_ += c;
            continue;
        }
        // The system's text files end their lines with CR LF. A text that
        // came with CR LF (a copy the server stored from another system)
        // keeps one break per line: a CR CR LF would read as a line break
        // and an empty line, and move every counted line after it.
        if (!written_.empty() && written_.back() == '\r') written_.pop_back();
        written_ += PwTextLineBreak();
    }
    return 1;
}

int CTextFile::ChooseFile(int, std::string* path) {
    path->clear();
    return 0;
}
