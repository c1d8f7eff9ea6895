// What the shape of a word list or a URL costs the chat client, each
// hostile shape beside a friendly input of the same size: a 32,767-byte
// word list over a 797-byte line where the words hide a chain of names in
// one pass (friendly) or each only once the next is hidden (hostile), or
// where one long word spells the line, so that after each hidden letter
// the rest of the line still reads as part of that word (hostile), or
// where hiding frees words holding '#' (hostile), also over a 32,767-byte
// line; a 16 KB URL searched
// for a parameter, of ordinary parameters or all '='; 16 KB decoded, of
// plain text or all escapes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "QueryString.h"
#include "WordFilter.h"

namespace {

std::string Letters(int n, int length) {
    std::string name;
    for (int i = 0; i < length; ++i, n /= 26) name += char('a' + n % 26);
    return name;
}

// The line: names of two letters, each after a blank. The list: the first
// name, then each later one with its blank (free only once the name before
// it is hidden), in the line's order or the reverse, then words the line
// does not hold up to the list's size.
void ChainShape(bool hostile, std::string* list, std::string* line) {
    std::vector<std::string> chain;
    *line = Letters(0, 2);
    chain.push_back(*line);
    for (int i = 1; line->size() + 3 <= 797; ++i) {
        *line += " " + Letters(i, 2);
        chain.push_back(" " + Letters(i, 2));
    }
    if (hostile) std::reverse(chain.begin(), chain.end());
    list->clear();
    for (const std::string& word : chain) *list += (list->empty() ? "" : ",") + word;
    for (int i = 0;; ++i) {
        std::string word = "," + Letters(i, 5) + "q";
        if (list->size() + word.size() > 32767) break;
        *list += word;
    }
}

// Filters the line again and again with the list loaded once.
void FilterLine(benchmark::State& state, const std::string& list, const std::string& line) {
    CWordFilter filter;
    filter.Load(list);
    CWordFilter::Cost cost;
    for (auto _ : state) {
        std::string text = line;
        cost = filter.Filter(text);
        benchmark::DoNotOptimize(text.data());
    }
    // The steps past the first readings, against the line's budget.
    state.counters["steps"] = double(cost.steps);
    state.counters["of_budget"] = double(cost.steps) / double(CWordFilter::Budget(line.size()));
    state.counters["spent"] = cost.budgetSpent ? 1 : 0;
}

void BM_WordFilterChain(benchmark::State& state) {
    std::string list, line;
    ChainShape(state.range(0) != 0, &list, &line);
    FilterLine(state, list, line);
    state.SetLabel(state.range(0) ? "hostile: each word free once the next is hidden"
                                  : "friendly: the same words hiding the line in one pass");
}
BENCHMARK(BM_WordFilterChain)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The line: 399 letters 'a', each after a blank. The list: "a", the line
// itself as one word (it keeps the rest of the line matching after every
// hidden 'a'), then words the line does not hold up to the list's size.
void LongWordShape(std::string* list, std::string* line) {
    *line = "a";
    while (line->size() + 2 <= 797) *line += " a";
    *list = "a," + *line;
    for (int i = 0;; ++i) {
        std::string word = "," + Letters(i, 5) + "q";
        if (list->size() + word.size() > 32767) break;
        *list += word;
    }
}

// The same with the long word holding '#' where the line's first letter
// is: a word that hiding itself makes, read again after every hide.
void LongHashWordShape(std::string* list, std::string* line) {
    LongWordShape(list, line);
    (*list)[2] = '#';
}

void BM_WordFilterLongWord(benchmark::State& state) {
    std::string list, line;
    if (state.range(0) == 1)
        LongWordShape(&list, &line);
    else if (state.range(0) == 2)
        LongHashWordShape(&list, &line);
    else
        ChainShape(false, &list, &line);
    FilterLine(state, list, line);
    static const char* const labels[] = {"friendly: the same words hiding the line in one pass",
                                         "hostile: a word spelling the line, every letter hidden one by one",
                                         "hostile: the same word holding '#' for the line's first letter"};
    state.SetLabel(labels[state.range(0)]);
}
BENCHMARK(BM_WordFilterLongWord)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The list's own shape: one word listed again and again, two
// overlapping words listed in turn, or words of every length the line
// holds (shortest or longest first), each over the line of 'a's.
void RepeatShape(int shape, std::string* list, std::string* line) {
    *line = "a";
    while (line->size() + 2 <= 797) *line += " a";
    list->clear();
    std::string word = "a";
    for (int i = 0;; ++i) {
        std::string next = shape == 1 ? "a" : shape == 2 ? (i % 2 ? "a a" : "a") : word;
        if (list->size() + next.size() + 1 > 32767) break;
        *list += (list->empty() ? "" : ",") + next;
        word += " a";
    }
    if (shape == 4) {
        std::vector<std::string> words;
        std::size_t start = 0;
        for (std::size_t comma; (comma = list->find(',', start)) != std::string::npos; start = comma + 1)
            words.push_back(list->substr(start, comma - start));
        words.push_back(list->substr(start));
        list->clear();
        for (auto at = words.rbegin(); at != words.rend(); ++at) *list += (list->empty() ? "" : ",") + *at;
    }
}

void BM_WordFilterListShape(benchmark::State& state) {
    std::string list, line;
    if (state.range(0) == 0)
        ChainShape(false, &list, &line);
    else
        RepeatShape(int(state.range(0)), &list, &line);
    FilterLine(state, list, line);
    static const char* const labels[] = {"friendly: the same words hiding the line in one pass",
                                         "hostile: one word listed 16,384 times",
                                         "hostile: two overlapping words listed in turn",
                                         "hostile: words of every length the line holds, shortest first",
                                         "hostile: the same, longest first"};
    state.SetLabel(labels[state.range(0)]);
}
BENCHMARK(BM_WordFilterListShape)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// Words holding '#' over the line of 'a's, up to the list's size: "#"
// then every length of " a" (each freed where the word "a" hid a letter),
// listed after "a" or before it; "#" between every pair of lengths of "a "
// and " a"; or a word of 300 '#' then " a" over a line that starts with
// 300 '#', which each of its hides frees again just after; or "# a" over
// a line that starts with '#', freed once per pass just after its last
// hide, beside a word holding '#' longer than the line that the line
// keeps spelling: alone, with a word branching off it after every " a",
// or with "a #" freed the same way from the line's other end; or "# a"
// beside words of 2i '#' then " a" 127 - i times then " b", which the line
// never ends but keeps the reading falling back every two characters
// from one to the next shorter, so that no reading agrees with the old one
// for some 254 places after each hide; or "# a" beside 31 words of 32i
// '#' then " a" 16 (31 - i) times then " b", the same fall-back in longer
// steps.
void HashWordShape(int shape, std::string* list, std::string* line, std::size_t lineSize = 797) {
    auto add = [list](const std::string& word) {
        if (list->size() + word.size() + 1 > 32767) return false;
        *list += (list->empty() ? "" : ",") + word;
        return true;
    };
    list->clear();
    *line = shape == 4 ? std::string(300, '#') : shape >= 5 ? "#" : "a";
    while (line->size() + (shape == 7 ? 4 : 2) <= lineSize) *line += " a";
    if (shape == 7) *line += " #";
    if (shape == 1 || shape == 2) {
        if (shape == 1) add("a");
        std::string word = "#";
        while (list->size() + word.size() + 3 + (shape == 2 ? 2 : 0) <= 32767) add(word += " a");
        if (shape == 2) add("a");
    } else if (shape == 3) {
        add("a");
        std::string before, after;
        do before += "a ", after += " a";
        while (add(before + "#" + after));
    } else if (shape == 4) {
        add(std::string(300, '#') + " a");
    } else if (shape == 8 || shape == 9) {
        // Words, '#' per step and " a" per step.
        const int words = shape == 8 ? 127 : 31, hashes = shape == 8 ? 2 : 32, as = shape == 8 ? 1 : 16;
        add("# a");
        for (int i = 1; i <= words; ++i) {
            std::string word(std::size_t(hashes * i), '#');
            for (int k = 0; k < as * (words - i); ++k) word += " a";
            add(word + " b");
        }
        for (int i = 0; add(Letters(i, 5) + "q"); ++i) {
        }
    } else {
        add("# a");
        if (shape == 7) add("a #");
        add(*line + " b");
        std::string word = "#";
        if (shape == 6)
            while (add((word += " a") + " c")) {
            }
    }
}

void BM_WordFilterHashShape(benchmark::State& state) {
    std::string list, line;
    if (state.range(0) == 0)
        ChainShape(false, &list, &line);
    else
        HashWordShape(int(state.range(0)), &list, &line);
    FilterLine(state, list, line);
    static const char* const labels[] = {
        "friendly: the same words hiding the line in one pass",
        "hostile: words holding '#' of every length, each freed by a hidden letter",
        "hostile: the same listed before the word that frees them",
        "hostile: words holding '#' between every pair of lengths",
        "hostile: a word holding 300 '#' that each of its hides frees again",
        "hostile: a word holding '#' freed once per pass, beside a longer one the line keeps spelling",
        "hostile: the same, the longer one branching after every \" a\"",
        "hostile: the same freed from both ends of the line",
        "hostile: \"# a\" freed once per pass beside words of '#' that keep the reading falling back",
        "hostile: the same with 31 words of 32i '#', falling back in longer steps"};
    state.SetLabel(labels[state.range(0)]);
}
BENCHMARK(BM_WordFilterHashShape)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond);

// A 32,767-byte line: the friendly chain line repeated, which its words
// hide in one pass, beside the last hash shape over a line that long.
void BM_WordFilter32KLine(benchmark::State& state) {
    std::string list, line;
    if (state.range(0) == 0) {
        std::string chain;
        ChainShape(false, &list, &chain);
        while (line.size() < 32767) line += chain + " ";
        line.resize(32767);
    } else {
        HashWordShape(8, &list, &line, 32767);
    }
    FilterLine(state, list, line);
    state.SetLabel(state.range(0) ? "hostile: \"# a\" freed once per pass beside words of '#' that keep the reading falling back"
                                  : "friendly: the chain line repeated, hidden in one pass");
}
BENCHMARK(BM_WordFilter32KLine)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FindParam16K(benchmark::State& state) {
    std::string url;
    if (state.range(0)) {
        url.assign(16384, '=');
    } else {
        for (int i = 0; url.size() < 16384; ++i) url += "p" + std::to_string(i) + "=v&";
        url.resize(16384);
    }
    for (auto _ : state) {
        std::string value;
        benchmark::DoNotOptimize(CQueryString::FindParam(url, "sndr", 1, &value, nullptr));
    }
    state.SetLabel(state.range(0) ? "hostile: 16 KB of '='" : "friendly: 16 KB of parameters");
}
BENCHMARK(BM_FindParam16K)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Decode16K(benchmark::State& state) {
    std::string text;
    while (text.size() < 16384) text += state.range(0) ? "%41" : "abc+";
    for (auto _ : state) {
        std::string decoded = text;
        CQueryString::Decode(decoded);
        benchmark::DoNotOptimize(decoded.data());
    }
    state.SetLabel(state.range(0) ? "hostile: 16 KB of escapes" : "friendly: 16 KB of plain text");
}
BENCHMARK(BM_Decode16K)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
