#include "TmySettingsFile.h"

#include <cstdio>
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
    // Keys and section names follow the values' rule of the file.
    const bool utf8 = TmyProfileTextHasUtf8Mark(text);
    std::string changed = TmyProfileTextSet(text, TmySettingsEncodeName(section, utf8), TmySettingsEncodeName(key, utf8),
                                            TmySettingsEncodeValue(value, utf8));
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

// Whether the file begins with the UTF-8 mark: its names are then looked up
// in their escaped form (TmySettingsEncodeName), as the writer stores them.
bool FileHasUtf8Mark(const std::string& file) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return false;
    char head[3] = {};
    const std::size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return TmyProfileTextHasUtf8Mark(std::string(head, got));
}

// What an absent key reads as: no text the writer stores (an escaped text
// holds no "\a").
const char kAbsent[] = "|~\\a";

// The section and key as the file stores them. A name an editor converted
// to UTF-8 when it saved the file (the plain name, which the system's
// reader matches through its own conversion) is read when the escaped one
// is absent.
struct StoredNames {
    std::string section, key;
    bool hasPlain = false;
};

StoredNames NamesIn(const std::string& file, const std::string& section, const std::string& key) {
    StoredNames names{section, key, false};
    if (!FileHasUtf8Mark(file)) return names;
    names.section = TmySettingsEncodeName(section, true);
    names.key = TmySettingsEncodeName(key, true);
    names.hasPlain = names.section != section || names.key != key;
    if (names.hasPlain && TmyProfileRawRead(file, names.section, names.key, kAbsent, 16) == kAbsent) {
        names.section = section;
        names.key = key;
    }
    return names;
}

}  // namespace

TmySettingsBatch::TmySettingsBatch() { ++TheBatch().depth; }

TmySettingsBatch::~TmySettingsBatch() {
    if (--TheBatch().depth == 0) SaveHeldWrites();
}

std::string TmySettingsReadString(const std::string& file, const std::string& section, const std::string& key,
                                  const std::string& defaultValue) {
    if (!TmySettingsNameIsSafe(section) || !TmySettingsNameIsSafe(key)) return defaultValue;
    SaveHeldWrites();
    // Most values are short: a small read first, and one long enough for
    // the longest value in its escaped form (twice its length and the mark)
    // only when the first one may have been cut.
    const StoredNames names = NamesIn(file, section, key);
    const int small = 256;
    std::string stored = TmyProfileRawRead(file, names.section, names.key, defaultValue, small);
    if ((int)stored.size() >= small - 1)
        stored = TmyProfileRawRead(file, names.section, names.key, defaultValue, kTmySettingsValueMax * 2 + 4);
    std::string value = TmySettingsDecodeValue(stored);
    if (value.size() > kTmySettingsValueMax) value.resize(kTmySettingsValueMax);
    return value;
}

int TmySettingsReadInt(const std::string& file, const std::string& section, const std::string& key,
                       int defaultValue) {
    if (!TmySettingsNameIsSafe(section) || !TmySettingsNameIsSafe(key)) return defaultValue;
    SaveHeldWrites();
    const StoredNames names = NamesIn(file, section, key);
    return TmyProfileRawReadInt(file, names.section, names.key, defaultValue);
}

TmySettingsResult TmySettingsWriteString(const std::string& file, const std::string& section,
                                         const std::string& key, const std::string& value) {
    TmySettingsResult result = kTmySettingsOk;
    if (!TmySettingsNameIsSafe(section) || !TmySettingsNameIsSafe(key))
        result = kTmySettingsBadName;
    else if (value.size() > kTmySettingsValueMax)
        result = kTmySettingsTooLong;
    else
        result = Write(file, section, key, value);
    // The callers go on either way; the program hears of it once, here.
    if (result != kTmySettingsOk) TmyReportSettingsWrite(result, file, section, key);
    return result;
}

bool TmySettingsSectionHasKeys(const std::string& file, const std::string& section) {
    if (!TmySettingsNameIsSafe(section)) return false;
    SaveHeldWrites();
    const std::string stored = TmySettingsEncodeName(section, FileHasUtf8Mark(file));
    return TmyProfileRawSectionHasKeys(file, stored) || (stored != section && TmyProfileRawSectionHasKeys(file, section));
}
