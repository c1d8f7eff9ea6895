#ifndef PINGWELL_MEMORY_LIST_H
#define PINGWELL_MEMORY_LIST_H

// A people list whose files are strings in memory, for the fuzz targets
// and the benchmark: the list file reader and writer without a disk.
#include <string>

#include "BuddyList.h"
#include "Settings.h"
#include "TextFile.h"

class MemoryTextFile : public CTextFile {
public:
    explicit MemoryTextFile(std::string text = std::string()) : text_(std::move(text)) {}
    int Open(const std::string&, const std::string&) override { return 1; }
    int Close() override { return 1; }
    int ReadLine(std::string* line) override {
        line->clear();
        if (at_ < text_.size() && (text_[at_] == '\n' || text_[at_] == '\r')) ++at_;
        if (at_ >= text_.size()) return 0;
        std::size_t end = text_.find_first_of("\r\n", at_);
        if (end == std::string::npos) end = text_.size();
        line->assign(text_, at_, end - at_);
        at_ = end;
        return 1;
    }
    int WriteString(const std::string& text) override {
        if (text.empty()) return 0;
        text_ += text;
        return 1;
    }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
    std::size_t at_ = 0;
};

class MemoryList : public CBuddyList {
public:
    MemoryList() : CBuddyList(new CSettings) {}
    CTextFile* CreateTextFile() override { return new MemoryTextFile; }
    // The list read from the text; BuddyFileOk when it read.
    int ReadText(const std::string& text) {
        MemoryTextFile file(text);
        return Read(&file, 0, 0);
    }
    std::string WriteText() {
        MemoryTextFile file;
        Write(&file);
        return file.Text();
    }
};

#endif
