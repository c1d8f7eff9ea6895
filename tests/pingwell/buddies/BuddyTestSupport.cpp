/*
 * Gives the tests their surroundings: captured message boxes, files in a new temporary folder, and
 * a people list rendered as text. The captured texts live in one vector shared by the whole
 * process, so a test calls RecordBoxes before the code under test and reads Boxes afterwards.
 */
#include "BuddyTestSupport.h"

#include <atomic>
#include <chrono>
#include <filesystem>

#include "BuddyNode.h"

namespace {
int RecordBox(const std::string&, const std::string& text) {
    Boxes().push_back(text);
    return PwIdOk;
}
}  // namespace

std::vector<std::string>& Boxes() {
    static std::vector<std::string> boxes;
    return boxes;
}

void RecordBoxes() {
    Boxes().clear();
    PwSetMessageBoxHook(RecordBox);
}

std::string MakeTempFolder() {
    namespace fs = std::filesystem;
    static std::atomic<int> serial{0};
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (;;) {
        fs::path folder = fs::temp_directory_path() /
                          ("pwbuddies" + std::to_string(stamp) + "-" + std::to_string(serial++));
        std::error_code error;
        // True only when the folder was newly made; a name already taken leads to another round
        // with the next serial.
        if (fs::create_directory(folder, error)) return folder.string();
    }
}

// A file that can't be opened reads as an empty string, so use FileExists to tell missing from
// empty.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

bool FileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// Walks exactly two levels, groups and their persons; an online Amy in an open Friends group gives
// "Friends(friends,open)[amy=Amy*]".
std::string DescribeTree(const CBuddyList& list) {
    std::string text;
    CBuddyNode* root = list.GetRoot();
    for (std::size_t g = 0; g < root->ChildCount(); ++g) {
        CBuddyNode* group = root->ChildAt(g);
        text += group->GetDisplayName() + "(" + group->GetMemberName() + (group->IsOpen() ? ",open" : ",closed") + ")[";
        for (std::size_t p = 0; p < group->ChildCount(); ++p) {
            CBuddyNode* person = group->ChildAt(p);
            if (p) text += ",";
            text += person->GetMemberName() + "=" + person->GetDisplayName() + (person->IsOnline() ? "*" : "");
        }
        text += "]\n";
    }
    return text;
}

std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += char(b);
    return s;
}
