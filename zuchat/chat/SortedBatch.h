#ifndef ZUCHAT_SORTED_BATCH_H
#define ZUCHAT_SORTED_BATCH_H

// Adds a batch of items to a sorted sequence in one pass. A server's reply
// brings its rows in any order it likes: inserting them one at a time into
// a vector moves the whole tail for each (a reply of rows in descending
// order, or all alike, costs its length squared). Sorting the batch on its
// own and merging it costs k log k + n.
//
// The order is the one AddRow's one-at-a-time insert gives: a row goes in
// front of the rows it ties with that came before it, so among equal rows
// the newest comes first. Less(a, b) is a strict "a goes before b".
#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

template <typename T, typename Less>
void MergeSortedBatch(std::vector<T>& sorted, std::vector<T> batch, Less less) {
    if (batch.empty()) return;
    std::reverse(batch.begin(), batch.end());
    std::stable_sort(batch.begin(), batch.end(), less);
    std::vector<T> merged;
    merged.reserve(sorted.size() + batch.size());
    // On a tie std::merge takes from the first range: the new rows go in
    // front of the equal ones already there.
    std::merge(std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()),
               std::make_move_iterator(sorted.begin()), std::make_move_iterator(sorted.end()),
               std::back_inserter(merged), less);
    sorted = std::move(merged);
}

#endif
