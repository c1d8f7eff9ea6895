#include "TmySettingsFile.h"

#include <vector>

#include "TmyProfileFile.h"
#include "TmyProfileText.h"
#include "TmySettingsNotice.h"
#include "TmySettingsText.h"

namespace {

// The writes a batch holds back: one file's new text, and the entries
// written into it, to report should its save fail. One file at a time: a
// write to another file, or any read, saves it first, so a read always
// sees what was written and two texts of one file (two spellings of its
// path) never overwrite each other.
struct Batch {
    int depth = 0;
    bool pending = false;
    std::string file;
    std::string text;
    std::vector<std::pair<std::string, std::string>> entries;
};

Batch& TheBatch() {
    static Batch batch;
    return batch;
}

void SaveHeldWrites() {
    Batch& batch = TheBatch();
    if (!batch.pending) return;
    batch.pending = false;
    std::string file, text;
    std::vector<std::pair<std::string, std::string>> entries;
    file.swap(batch.file);
    text.swap(batch.text);
    entries.swap(batch.entries);
    if (TmyProfileRawStore(file, text)) return;
    for (const auto& entry : entries) TmyReportSettingsWrite(kTmySettingsWriteFailed, file, entry.first, entry.second);
}

TmySettingsResult Write(const std::string& file, const std::string& section, const std::string& key,
                        const std::string& value) {
    Batch& batch = TheBatch();
    if (batch.pending && batch.file != file) SaveHeldWrites();
    std::string text;
    if (batch.pending)
        text = batch.text;
    else if (!TmyProfileRawLoad(file, &text))
        return kTmySettingsWriteFailed;
    std::string changed = TmyProfileTextSet(text, section, key, value);
    // The file holds the value already: nothing to save.
    if (changed == text) return kTmySettingsOk;
    if (batch.depth > 0) {
        batch.pending = true;
        batch.file = file;
        batch.text.swap(changed);
        batch.entries.emplace_back(section, key);
        return kTmySettingsOk;
    }
    return TmyProfileRawStore(file, changed) ? kTmySettingsOk : kTmySettingsWriteFailed;
}

}  // namespace

TmySettingsBatch::TmySettingsBatch() { ++TheBatch().depth; }

TmySettingsBatch::~TmySettingsBatch() {
    if (--TheBatch().depth == 0) SaveHeldWrites();
}

std::string TmySettingsReadString(const std::string& file, const std::string& section, const std::string& key,
                                  const std::string& defaultValue, int size) {
    if (!TmySettingsNameIsSafe(section) || !TmySettingsNameIsSafe(key)) return defaultValue;
    SaveHeldWrites();
    if (size < 1) size = 1;
    std::string stored = TmyProfileRawRead(file, section, key, defaultValue, size);
    if (!TmySettingsValueIsEncoded(stored)) return stored;
    // An escaped value takes at most twice its length and the mark: read
    // enough of it that the value the caller may take comes back whole.
    stored = TmyProfileRawRead(file, section, key, defaultValue, size * 2 + 4);
    std::string value = TmySettingsDecodeValue(stored);
    if ((int)value.size() > size - 1) value.resize(size - 1);
    return value;
}

int TmySettingsReadInt(const std::string& file, const std::string& section, const std::string& key,
                       int defaultValue) {
    if (!TmySettingsNameIsSafe(section) || !TmySettingsNameIsSafe(key)) return defaultValue;
    SaveHeldWrites();
    return TmyProfileRawReadInt(file, section, key, defaultValue);
}

TmySettingsResult TmySettingsWriteString(const std::string& file, const std::string& section,
                                         const std::string& key, const std::string& value) {
    TmySettingsResult result = kTmySettingsOk;
    if (!TmySettingsNameIsSafe(section) || !TmySettingsNameIsSafe(key))
        result = kTmySettingsBadName;
    else
        result = Write(file, section, key, TmySettingsEncodeValue(value));
    // The callers go on either way; the program hears of it once, here.
    if (result != kTmySettingsOk) TmyReportSettingsWrite(result, file, section, key);
    return result;
}

bool TmySettingsSectionHasKeys(const std::string& file, const std::string& section) {
    if (!TmySettingsNameIsSafe(section)) return false;
    SaveHeldWrites();
    return TmyProfileRawSectionHasKeys(file, section);
}
