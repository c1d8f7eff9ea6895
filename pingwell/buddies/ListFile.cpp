// The people list's file: reading, writing, loading, saving and merging.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <unordered_set>

#include "BuddyList.h"
#include "BuddyPanel.h"
#include "PwMessageBox.h"
#include "BuddyStrings.h"
#include "PwStrings.h"
#include "Settings.h"
#include "TextFile.h"
#include "TmyIdHash.h"
#include "ZuObjectAddress.h"

namespace {

// The decimal number at the start of a line; 0 when there is none or it
// is too large to be a mode.
bool LeadingNumber(const std::string& line, long* value) {
    const char* begin = line.c_str();
    char* end = nullptr;
    errno = 0;
    long n = std::strtol(begin, &end, 10);
    if (end == begin || errno == ERANGE || n < INT_MIN || n > INT_MAX) {
        *value = 0;
        return false;
    }
    *value = n;
    return true;
}

void Box(int id) { PwMessageBox(PwLoadString(unsigned(id))); }

// The marked persons of an old file, as the names the lists keep: one
// line each in the new format, so in canonical form (no blanks).
void AddMarked(const CBuddyNode& root, CNameList* list) {
    CNameList marked;
    root.CollectMembers(marked, 1);
    std::int32_t key = std::int32_t(list->GetCount()) + 1;
    // The names held already, each looked up once however long the list.
    std::unordered_set<std::string, TmyTextHash> held;
    for (const CNameListNode* n = list->Head(); n; n = n->next) held.insert(n->name);
    for (const CNameListNode* n = marked.Head(); n; n = n->next) {
        std::string name = ZuNormalizeName(n->name);
        if (!name.empty() && held.insert(name).second) list->Add(name, key++, 0);
    }
}

}  // namespace

int CBuddyList::ReadLines(CTextFile* file, std::vector<std::string>* lines) {
    std::string line;
    while (file->ReadLine(&line)) lines->push_back(std::move(line));
    return 1;
}

int CBuddyList::FindSection(CListLines& in, std::string* line) {
    while (in.Next()) {
        const std::string& current = in.Current();
        if (current == "[Buddies]" || current == "[List]" || current == "[Allowed]" || current == "[Not Allowed]") {
            *line = current;
            return 1;
        }
    }
    return 0;
}

int CBuddyList::ReadNameList(CListLines& in, CNameList& list) {
    if (!in.Next()) return 0;
    long count = 0;
    LeadingNumber(in.Current(), &count);
    std::int32_t key = std::int32_t(list.GetCount()) + 1;
    std::vector<std::string> words;
    // The names held already, each looked up once however long the list.
    // The names come from outside: hashed with the process's keys.
    std::unordered_set<std::string, TmyTextHash> held;
    for (const CNameListNode* n = list.Head(); n; n = n->next) held.insert(n->name);
    for (long i = 0; i < count && in.Next(); ++i) {
        // The first blank-delimited word is the name (the scanner's
        // fields, with a letter in front of the line), its blanks written
        // as ';' as everywhere in the file.
        std::string line = " " + in.Current();
        char type = 0;
        if (SplitListLine(line, &type, &words) < 2) continue;
        std::string name = FromFileName(words[0]);
        if (!held.insert(name).second) continue;
        list.Add(name, key++, 0);
    }
    return 1;
}

int CBuddyList::Parse(CListLines& in, CBuddyNode* root, int* mode, CNameList* allowed, CNameList* notAllowed,
                      int merge, int messages) {
    if (!in.Next()) {
        if (messages) Box(IDS_PW_ERROR_IN_DATA);
        return BuddyFileError;
    }
    long number = 0;
    bool hasNumber = LeadingNumber(in.Current(), &number);
    if (!merge) *mode = int(number);
    std::string section;
    if (!FindSection(in, &section)) {
        if (messages) Box(IDS_PW_NO_PEOPLE);
        return BuddyFileError;
    }
    oldFormat_ = section == "[Buddies]";
    if (oldFormat_) {
        if (root->ReadOldTree(in, 1) != 1) return BuddyFileError;
        if (number == 1) {
            AddMarked(*root, allowed);
        } else if (number == 3) {
            if (!merge) *mode = 2;
            AddMarked(*root, notAllowed);
        } else if (!merge) {
            *mode = 0;
        }
        return BuddyFileOk;
    }
    if (section == "[Allowed]") {
        ReadNameList(in, *allowed);
        if (!in.Next()) return BuddyFileError;
        section = in.Current();
    }
    if (section == "[Not Allowed]") ReadNameList(in, *notAllowed);
    if (!merge && (!hasNumber || *mode < 0 || *mode > 2)) *mode = 0;
    if (section != "[List]" && !in.Next()) return BuddyFileError;
    return root->ReadTree(in, 1) == 1 ? BuddyFileOk : BuddyFileError;
}

int CBuddyList::Read(CTextFile* file, int merge, int messages) {
    std::vector<std::string> lines;
    ReadLines(file, &lines);
    CListLines in(std::move(lines));
    // Read into a tree of its own first: a text that does not read
    // replaces nothing.
    std::unique_ptr<CBuddyNode> fresh(new CBuddyNode);
    int mode = mode_;
    CNameList allowed, notAllowed;
    if (merge) {
        allowed = allowed_;
        notAllowed = notAllowed_;
    }
    int result = Parse(in, fresh.get(), &mode, &allowed, &notAllowed, merge, messages);
    if (result != BuddyFileOk) return result;
    if (merge) {
        in.Restart();
        Parse(in, root_.get(), &mode_, &allowed_, &notAllowed_, 1, 0);
    } else {
        Clear();
        root_.swap(fresh);
        mode_ = mode;
        allowed_ = allowed;
        notAllowed_ = notAllowed;
    }
    if (panel_) panel_->Refresh(1, 1);
    return BuddyFileOk;
}

int CBuddyList::CheckText(const std::string& text) {
    CListLines in(SplitTextLines(text));
    CBuddyNode root;
    int mode = 0;
    CNameList allowed, notAllowed;
    int oldFormat = oldFormat_;
    int result = Parse(in, &root, &mode, &allowed, &notAllowed, 0, 0);
    oldFormat_ = oldFormat;
    return result;
}

int CBuddyList::Write(CTextFile* file) {
    std::vector<std::string> lines;
    lines.push_back(std::to_string(mode_) + "\n");
    struct Section {
        const char* title;
        const CNameList* list;
    } sections[] = {{"[Allowed]\n", &allowed_}, {"[Not Allowed]\n", &notAllowed_}};
    for (const Section& section : sections) {
        if (section.list->GetCount() == 0) continue;
        lines.push_back(section.title);
        lines.push_back(std::to_string(section.list->GetCount()) + "\n");
        for (const CNameListNode* n = section.list->Head(); n; n = n->next) lines.push_back(ToFileName(n->name) + "\n");
    }
    // The root's empty line ends the "[List]" line.
    lines.push_back("[List]");
    root_->WriteTree(lines);
    for (const std::string& line : lines) {
        if (!file->WriteString(line)) {
            Box(IDS_PW_ERROR_WRITING);
            return 0;
        }
    }
    return 1;
}

int CBuddyList::OpenDefault(CTextFile* file, std::string* path) {
    *path = GetDefaultFileName();
    if (file->Open(*path, "r+t")) return 1;
    std::string fallback = settings_ ? settings_->DefaultListPath() : *path;
    if (fallback == *path) return 0;
    *path = fallback;
    return file->Open(*path, "r+t");
}

int CBuddyList::Load(int useDefault, int interactive) {
    if (useDefault && !interactive && replacementHolds_ > 0) {
        replacementWaiting_ = 1;
        return BuddyFileOk;
    }
    if (useDefault) listAccount_ = CurrentAccount();
    if (root_->ChildCount() && !useDefault && interactive && RunImportDialog() != 1) return BuddyFileCancelled;
    std::unique_ptr<CTextFile> file(CreateTextFile());
    if (!file) return BuddyFileError;
    std::string path;
    if (useDefault) {
        if (!OpenDefault(file.get(), &path)) {
            CreateDefaultList();
            return BuddyFileOk;
        }
    } else {
        if (!file->ChooseFile(1, &path) || path.empty()) return BuddyFileCancelled;
        if (!file->Open(path, "r+t")) {
            if (interactive) Box(IDS_PW_ERROR_OPENING);
            return BuddyFileError;
        }
    }
    int result = Read(file.get(), 0, 0);
    if (!file->Close()) {
        if (interactive) Box(IDS_PW_ERROR_CLOSING);
        return BuddyFileCloseError;
    }
    file.reset();
    if (result == BuddyFileError) {
        if (!useDefault) {
            // An import that does not read leaves the list and its file.
            Box(IDS_PW_ERROR_LOADING);
            return BuddyFileError;
        }
        std::string text = PwLoadString(IDS_PW_ERROR_LOADING) + "\n" + PwLoadString(IDS_PW_LOADING_DEFAULT);
        if (PwMessageBox(text) == PwIdOk) CreateDefaultList();
        // The unreadable file stays until the next edit saves the list.
        keepUnreadFile_ = 1;
        SendFullList();
        return BuddyFileOk;
    }
    keepUnreadFile_ = 0;
    SendFullList();
    Save(1, 0);
    if (!useDefault || (settings_ && settings_->GetListChanged())) store_.NotifyChanged();
    return BuddyFileOk;
}

int CBuddyList::Save(int useDefault, int interactive) {
    // The one guard of every save of the list file, whoever asks (an edit,
    // a sign-on, the exit): a list pushed under a hold is not written over.
    if (useDefault && IsSaveHeld()) return BuddyFileHeld;
    if (!root_->ChildCount() && (!settings_ || settings_->GetMemberListFile().empty() || !ready_)) return BuddyFileOk;
    if (useDefault && keepUnreadFile_) return BuddyFileOk;
    std::unique_ptr<CTextFile> file(CreateTextFile());
    if (!file) return BuddyFileError;
    std::string path;
    if (useDefault) {
        // The tree is another member's than the file's: written there it
        // would become his list, on disk and at the storage.
        path = ListFileFor(listAccount_);
        if (path.empty()) return BuddyFileError;
    } else if (!file->ChooseFile(0, &path) || path.empty()) {
        return BuddyFileCancelled;
    }
    if (!file->Open(path, "w+t")) {
        if (interactive) Box(IDS_PW_ERROR_OPENING);
        return BuddyFileError;
    }
    int written = Write(file.get());
    if (!file->Close()) {
        if (interactive) Box(IDS_PW_ERROR_CLOSING);
        return BuddyFileCloseError;
    }
    return written ? BuddyFileOk : BuddyFileError;
}

int CBuddyList::MergeFile() {
    std::unique_ptr<CTextFile> file(CreateTextFile());
    if (!file) return BuddyFileError;
    std::string path;
    if (!file->ChooseFile(1, &path) || path.empty()) return BuddyFileCancelled;
    if (!file->Open(path, "r+t")) {
        Box(IDS_PW_ERROR_OPENING);
        return BuddyFileError;
    }
    int result = Read(file.get(), 1, 0);
    if (!file->Close()) {
        Box(IDS_PW_ERROR_CLOSING);
        return BuddyFileCloseError;
    }
    file.reset();
    if (result != BuddyFileOk) return result;
    SendFullList();
    store_.NotifyChanged();
    keepUnreadFile_ = 0;
    Save(1, 0);
    return BuddyFileOk;
}
