// Work the coverage hooks cannot see, charged to the sweep's count: the
// copies, fills and searches the compiler and the C library do in bulk,
// and the C++ library's string calls, whose loops run inside the runtime
// library (taking an element off a vector's front or erasing from a
// string in a loop reads as one step a call otherwise). Each is wrapped
// at link time (-Wl,--wrap, listed in CMakeLists.txt) and charged one
// step and one for every 16 bytes it may touch.
#include <algorithm>
#include <cstring>
#include <string>

#include "CostCounter.h"

using sweep::ChargeBytes;
using String = std::string;

// The wrapped members are named by their mangled names, so they are
// declared with C linkage; a reference return is a pointer at the machine
// level, which is what the library's own definitions return.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif

extern "C" {
void* __real___asan_memcpy(void*, const void*, std::size_t);
void* __real___asan_memmove(void*, const void*, std::size_t);
void* __real___asan_memset(void*, int, std::size_t);
void* __real_memchr(const void*, int, std::size_t);
int __real_memcmp(const void*, const void*, std::size_t);
std::size_t __real_strlen(const char*);

void* __wrap___asan_memcpy(void* to, const void* from, std::size_t n) {
    ChargeBytes(n);
    return __real___asan_memcpy(to, from, n);
}
void* __wrap___asan_memmove(void* to, const void* from, std::size_t n) {
    ChargeBytes(n);
    return __real___asan_memmove(to, from, n);
}
void* __wrap___asan_memset(void* to, int value, std::size_t n) {
    ChargeBytes(n);
    return __real___asan_memset(to, value, n);
}
void* __wrap_memchr(const void* s, int c, std::size_t n) {
    ChargeBytes(n);
    return __real_memchr(s, c, n);
}
int __wrap_memcmp(const void* a, const void* b, std::size_t n) {
    ChargeBytes(n);
    return __real_memcmp(a, b, n);
}
std::size_t __wrap_strlen(const char* s) {
    std::size_t n = __real_strlen(s);
    ChargeBytes(n);
    return n;
}

// The string members the libraries call, by their mangled names, each
// charged the bytes it reads or moves: a search up to what it found (to
// the end when nothing), a comparison the shorter length, an erase or a
// replacement the tail it moves and the text it copies in.
#define ZU_WRAP(mangled, result, params, call, bytes) \
    result __real_##mangled params;                    \
    result __wrap_##mangled params {                   \
        result found = __real_##mangled call;          \
        ChargeBytes(bytes);                            \
        return found;                                  \
    }
#define ZU_WRAP_VOID(mangled, params, call, bytes) \
    void __real_##mangled params;                  \
    void __wrap_##mangled params {                 \
        ChargeBytes(bytes);                        \
        __real_##mangled call;                     \
    }

namespace {
// Bytes a forward search from pos read to reach found (or the end).
std::size_t Searched(const String* self, std::size_t pos, std::size_t found) {
    const std::size_t end = found == String::npos ? self->size() : found + 1;
    return end > pos ? end - pos : 0;
}
// A backward search from pos (or the end) down to found (or the start).
std::size_t SearchedBack(const String* self, std::size_t pos, std::size_t found) {
    const std::size_t from = self->empty() ? 0 : std::min(pos, self->size() - 1) + 1;
    const std::size_t to = found == String::npos ? 0 : found;
    return from > to ? from - to : 0;
}
std::size_t Tail(const String* self, std::size_t pos, std::size_t n) {
    return pos + n < self->size() ? self->size() - pos - n : 0;
}
}  // namespace

ZU_WRAP(_ZNKSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEE4findEPKcmm, std::size_t,
        (const String* self, const char* s, std::size_t pos, std::size_t n), (self, s, pos, n),
        Searched(self, pos, found) + n)
ZU_WRAP(_ZNKSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEE4findEcm, std::size_t,
        (const String* self, char c, std::size_t pos), (self, c, pos), Searched(self, pos, found))
ZU_WRAP(_ZNKSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEE12find_last_ofEPKcmm, std::size_t,
        (const String* self, const char* s, std::size_t pos, std::size_t n), (self, s, pos, n),
        SearchedBack(self, pos, found) * std::max<std::size_t>(n, 1))
ZU_WRAP(_ZNKSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEE7compareEPKc, int, (const String* self, const char* s),
        (self, s), self->size())
ZU_WRAP(_ZNKSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEE7compareERKS4_, int,
        (const String* self, const String& other), (self, other), std::min(self->size(), other.size()))
ZU_WRAP(_ZNKSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEE7compareEmmPKc, int,
        (const String* self, std::size_t pos, std::size_t n, const char* s), (self, pos, n, s), n)
ZU_WRAP(_ZNKSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEE7compareEmmRKS4_, int,
        (const String* self, std::size_t pos, std::size_t n, const String& other), (self, pos, n, other),
        std::min(n, other.size()))
ZU_WRAP_VOID(_ZNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEE8_M_eraseEmm,
             (String* self, std::size_t pos, std::size_t n), (self, pos, n), Tail(self, pos, n))
ZU_WRAP_VOID(_ZNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEE9_M_assignERKS4_,
             (String* self, const String& other), (self, other), other.size())
ZU_WRAP_VOID(_ZNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEE6resizeEmc, (String* self, std::size_t n, char c),
             (self, n, c), n > self->size() ? n : 0)
ZU_WRAP_VOID(_ZNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEE7reserveEm, (String* self, std::size_t n),
             (self, n), n > self->capacity() ? self->size() : 0)

String& __real__ZNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEE10_M_replaceEmmPKcm(String*, std::size_t,
                                                                                         std::size_t, const char*,
                                                                                         std::size_t);
String& __wrap__ZNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEE10_M_replaceEmmPKcm(String* self, std::size_t pos,
                                                                                         std::size_t n1, const char* s,
                                                                                         std::size_t n2) {
    ChargeBytes(Tail(self, pos, n1) + n2);
    return __real__ZNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEE10_M_replaceEmmPKcm(self, pos, n1, s, n2);
}
String& __real__ZNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEE6insertEmRKS4_(String*, std::size_t,
                                                                                     const String&);
String& __wrap__ZNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEE6insertEmRKS4_(String* self, std::size_t pos,
                                                                                     const String& other) {
    ChargeBytes(Tail(self, pos, 0) + other.size());
    return __real__ZNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEE6insertEmRKS4_(self, pos, other);
}
}
