#ifndef BENCH_BUDDIES_BUDDY_BENCH_LIST_H
#define BENCH_BUDDIES_BUDDY_BENCH_LIST_H

// The list the people-list benchmarks measure: 2,000 persons (or as many
// as asked) in 20 groups, person n named "Person;n" with member name
// "membern".
#include <string>

enum { Persons = 2000, Groups = 20 };

// The list's file text.
inline std::string ListText(int persons = Persons) {
    std::string text = "0\n[List]\n";
    for (int g = 0; g < Groups; ++g) {
        text += "G Group;" + std::to_string(g) + " O\n";
        for (int p = 0; p < persons / Groups; ++p) {
            int n = g * (persons / Groups) + p;
            text += "B Person;" + std::to_string(n) + " member" + std::to_string(n) + "\n";
        }
    }
    return text;
}

#endif
