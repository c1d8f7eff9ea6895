#ifndef TMY_OBJECT_H
#define TMY_OBJECT_H

#include <cstddef>

// Raw allocation for the whole library: TmyNew never returns null; when the
// memory is exhausted the program ends through TmyOutOfMemory, so callers
// never test the result. TmyDelete frees a block from TmyNew (null is fine).
void* TmyNew(std::size_t size);
void TmyDelete(void* block);

// Root of every library class. Objects are created with new and destroyed
// with delete through the virtual destructor; both go through TmyNew and
// TmyDelete, so an allocation failure ends the program instead of throwing.
class TmyObject {
public:
    TmyObject() {}
    virtual ~TmyObject() {}

    static void* operator new(std::size_t size) { return TmyNew(size); }
    static void operator delete(void* block) { TmyDelete(block); }
};

#endif
