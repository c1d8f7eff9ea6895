/*
 * Turns sizes and file names into what the transfer code and its dialogs need. The functions keep
 * no state; only the notice class remembers its last sender and a count.
 */
#include "FileTransferRules.h"

#include <cctype>
#include <cstdio>

#include "TmySafeFileName.h"

namespace FileTransferRules {

// Whole kilobytes plus one: 0 and 1023 give 1, 1024 gives 2. The sum is made in 64 bits so sizes
// near 4 GB do not wrap.
std::uint32_t Kilobytes(std::uint32_t size) { return (std::uint32_t)(((std::uint64_t)size + 1024) / 1024); }

double KilobytesFraction(std::uint32_t size) { return ((double)size + 1024.0) / 1024.0; }

// The casts matter because tolower is undefined for negative char values. The last test rejects a
// mere prefix, such as "GI" against "GIF".
static bool EqualsIgnoringCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return i == a.size() && !b[i];
}

// "a.tar.gz" gives ".gz"; in "v1.2\readme" the dot belongs to the folder, so the result is empty.
std::string ExtensionOf(const std::string& name) {
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return std::string();
    std::size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos && slash > dot) return std::string();
    return name.substr(dot);
}

FileKind KindOfName(const std::string& name, bool pictureFits) {
    std::string extension = ExtensionOf(name);
    if (extension.empty()) return KindFile;
    extension.erase(0, 1);
    if (EqualsIgnoringCase(extension, "ZUA")) return KindGesture;
    if (EqualsIgnoringCase(extension, "GIF") || EqualsIgnoringCase(extension, "BMP"))
        return pictureFits ? KindAvatar : KindFile;
    return KindFile;
}

std::string NameOfPath(const std::string& path) {
    std::size_t slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string PlainFileName(const std::string& offered) {
    std::size_t cut = offered.find_last_of("\\/:");
    std::string name = cut == std::string::npos ? offered : offered.substr(cut + 1);
    std::size_t first = name.find_first_not_of(' ');
    name.erase(0, first == std::string::npos ? name.size() : first);
    // Characters a file name may not hold are dropped, not replaced: the
    // name stays the one the sender meant.
    std::string plain = TmySafeFileName(name, '\0');
    // Dropping characters may have left blanks in front.
    first = plain.find_first_not_of(' ');
    plain.erase(0, first == std::string::npos ? plain.size() : first);
    // Cleaned a second time because stripping blanks can uncover a new name: "? CON" becomes "
    // CON", then "CON".
    return plain.empty() ? plain : TmySafeFileName(plain, '\0');
}

std::string CProtocolErrorNotice::Next(const std::string& sender) {
    std::string text = "FILE PROTOCOL ERROR!  " + sender + " tried sending a file to you.  This action has been ignored.";
    // Senders A, A, B, A give a plain text, "(2 attempts)", then two plain texts. The zero test
    // covers a first sender with an empty name.
    if (m_count == 0 || sender != m_lastSender) {
        m_lastSender = sender;
        m_count = 1;
        return text;
    }
    ++m_count;
    char count[32];
    std::snprintf(count, sizeof count, " (%i attempts)", m_count);
    return text + count;
}

}  // namespace FileTransferRules
