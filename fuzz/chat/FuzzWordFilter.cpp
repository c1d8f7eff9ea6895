// The word filter on a list and a text from the input (split at the first
// NUL): the length is kept, no listed word is left as a whole word,
// filtering ends within its budget of steps, and a line that spends it has
// no letter left.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "WordFilter.h"

namespace {

bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string Lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input((const char*)data, size);
    const size_t split = input.find('\0');
    const std::string list = split == std::string::npos ? input : input.substr(0, split);
    std::string text = split == std::string::npos ? std::string() : input.substr(split + 1);
    CWordFilter filter;
    filter.Load(list);
    const std::string original = text;
    const CWordFilter::Cost cost = filter.Filter(text);
    if (text.size() != original.size()) std::abort();
    if (cost.steps > CWordFilter::Budget(original.size())) std::abort();
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != '#' && (text[i] != original[i] || (cost.budgetSpent && IsLetter((unsigned char)text[i]))))
            std::abort();
    const std::string lowered = Lowered(text);
    for (const std::string& word : filter.GetWords()) {
        if (word.empty()) std::abort();
        if (word.find_first_not_of('#') == std::string::npos) continue;
        for (size_t at = lowered.find(word); at != std::string::npos; at = lowered.find(word, at + 1)) {
            const size_t end = at + word.size();
            const bool before = at == 0 || !IsLetter((unsigned char)lowered[at - 1]);
            const bool after = end >= lowered.size() || !IsLetter((unsigned char)lowered[end]);
            if (before && after) std::abort();
        }
    }
    return 0;
}
