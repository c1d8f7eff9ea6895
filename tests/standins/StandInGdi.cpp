// "standin gdi CLASS": the GDI objects of the program that owns the
// top-level window of CLASS, counted from outside, one line:
//
//   fonts N brushes N all N
//
// GetGuiResources answers 0 under Wine, so the objects are counted in the
// program's GDI handle table, which its process block points to and which
// another process can read. A live entry holds its object's address; its
// type byte tells fonts (0x0a) from brushes (0x10). The stand-in first
// checks the entry layout on its own table with a font and a brush it
// makes, so a table laid out otherwise is refused rather than misread.
// Under Wine the table is the process's own: every live entry is the
// program's.
//
// Answers 0 when counted; 1 when there is no such window, the table
// cannot be read, or it is not laid out as Wine's.
#include <windows.h>
#include <winternl.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const unsigned kFontType = 0x0a;
const unsigned kBrushType = 0x10;
const size_t kEntries = 0x10000;

// Where the handle table's address sits in the process block.
const size_t kTableField = sizeof(void*) == 8 ? 0xF8 : 0x94;

// Wine's entries: 24 bytes each, the object's address in the first 8, the
// type byte at 14.
const size_t kStride = 24;
const size_t kObjectBytes = 8;
const size_t kTypeAt = 14;

bool ReadTable(HANDLE process, std::vector<unsigned char>* table) {
    PROCESS_BASIC_INFORMATION basic = {};
    if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0) return false;
    void* address = nullptr;
    SIZE_T got = 0;
    if (!ReadProcessMemory(process, (const char*)basic.PebBaseAddress + kTableField, &address, sizeof address, &got) ||
        got != sizeof address || !address)
        return false;
    table->assign(kEntries * kStride, 0);
    // Read in pieces: the end of the table may not be mapped.
    const size_t piece = 4096 * kStride;
    size_t read = 0;
    while (read < table->size()) {
        if (!ReadProcessMemory(process, (const char*)address + read, table->data() + read, piece, &got) || got == 0)
            break;
        read += got;
    }
    table->resize(read);
    return read > 0;
}

bool Live(const std::vector<unsigned char>& table, size_t index) {
    const size_t at = index * kStride;
    if (at + kStride > table.size()) return false;
    for (size_t i = 0; i < kObjectBytes; ++i)
        if (table[at + i]) return true;
    return false;
}

bool Holds(const std::vector<unsigned char>& table, HGDIOBJ object, unsigned type) {
    const size_t index = (ULONG_PTR)object & 0xffff;
    return Live(table, index) && table[index * kStride + kTypeAt] == type;
}

// Whether this process's own font and brush read right in its table.
bool LayoutHolds() {
    HFONT font = CreateFontA(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    std::vector<unsigned char> table;
    const bool holds = font && brush && ReadTable(GetCurrentProcess(), &table) &&
                       Holds(table, font, kFontType) && Holds(table, brush, kBrushType);
    if (font) DeleteObject(font);
    if (brush) DeleteObject(brush);
    return holds;
}

}  // namespace

int CountGdiObjects(const char* className) {
    HWND top = FindWindowA(className, nullptr);
    DWORD pid = 0;
    if (!top || !GetWindowThreadProcessId(top, &pid)) {
        std::fprintf(stderr, "gdi: no %s window\n", className);
        return 1;
    }
    if (!LayoutHolds()) {
        std::fprintf(stderr, "gdi: the GDI handle table is not laid out as Wine's\n");
        return 1;
    }
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    std::vector<unsigned char> table;
    const bool read = process && ReadTable(process, &table);
    if (process) CloseHandle(process);
    if (!read) {
        std::fprintf(stderr, "gdi: cannot read the GDI handle table of process %lu\n", (unsigned long)pid);
        return 1;
    }
    unsigned long fonts = 0, brushes = 0, all = 0;
    for (size_t i = 0; i < table.size() / kStride; ++i) {
        if (!Live(table, i)) continue;
        ++all;
        const unsigned type = table[i * kStride + kTypeAt];
        if (type == kFontType) ++fonts;
        if (type == kBrushType) ++brushes;
    }
    std::printf("fonts %lu brushes %lu all %lu\n", fonts, brushes, all);
    return 0;
}
