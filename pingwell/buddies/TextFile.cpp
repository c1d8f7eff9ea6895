#include "TextFile.h"

CTextFile::CTextFile() {}

CTextFile::~CTextFile() {
    if (file_) Close();
}

int CTextFile::Open(const std::string& path, const std::string& mode) {
    if (file_) Close();
    path_ = path;
    buffer_.clear();
    read_ = 0;
    temporary_.clear();
    writeFailed_ = false;
    std::string real = path;
    std::string how = mode;
    // Read as bytes: the C library's text mode would end a line list at
    // the first Ctrl-Z, and the line reader takes either line break.
    if (!mode.empty() && mode[0] == 'r') how = "rb";
    if (!mode.empty() && mode[0] == 'w') {
        temporary_ = path + ".new";
        real = temporary_;
    }
    file_ = std::fopen(real.c_str(), how.c_str());
    if (!file_) temporary_.clear();
    return file_ ? 1 : 0;
}

int CTextFile::Close() {
    if (!file_) return 0;
    int closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (temporary_.empty()) return closed;
    std::string temporary = temporary_;
    temporary_.clear();
    if (!closed || writeFailed_) {
        std::remove(temporary.c_str());
        return closed;
    }
    if (!PwReplaceFile(temporary, path_)) {
        std::remove(temporary.c_str());
        return 0;
    }
    return 1;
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
    if (!file_ || text.empty() || std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
        writeFailed_ = true;
        return 0;
    }
    return 1;
}

int CTextFile::ChooseFile(int, std::string* path) {
    path->clear();
    return 0;
}
