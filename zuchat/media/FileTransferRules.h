#ifndef ZUCHAT_FILE_TRANSFER_RULES_H
#define ZUCHAT_FILE_TRANSFER_RULES_H

// The plain rules of sending files between members: sizes and kilobytes,
// the kind a file name stands for, the safe form of a name a peer offers,
// and the status-bar notice for peers that break the file protocol. Free of
// windows so the host tests them.
#include <cstdint>
#include <string>

namespace FileTransferRules {

// A file travels in one whisper; nothing larger is sent or accepted.
const std::uint32_t kMaxFileSize = 130048;
// Pictures larger than this are sent as plain files, never as avatars.
const std::uint32_t kMaxAvatarSize = 16384;
// Above this size the user is asked before a transfer starts.
const std::uint32_t kAskAboveSize = 10240;
// The limit as the user reads it, in K.
const int kMaxFileKilobytes = 127;

enum FileKind { KindFile = 0, KindGesture = 1, KindAvatar = 2 };

// Size in K as shown to the user: 0 bytes show as 1 K.
std::uint32_t Kilobytes(std::uint32_t size);
// The same as a fraction, for the "too large" message.
double KilobytesFraction(std::uint32_t size);

// Kind of a file by its extension: "zua" a gesture; "gif" or "bmp" an
// avatar when pictureFits (its size is known and at most 16,384 bytes),
// otherwise a plain file. Extensions compare ignoring case.
FileKind KindOfName(const std::string& name, bool pictureFits);
inline bool PictureFits(std::uint32_t size) { return size <= kMaxAvatarSize; }

// The part of a path after its last backslash.
std::string NameOfPath(const std::string& path);
// The extension with its dot ("" when none), for the preview file.
std::string ExtensionOf(const std::string& name);

// A name a peer offers, made into a plain file name of this folder: its last
// component only, no drive, separators, control or reserved characters,
// trailing dots or blanks, never a device name, at most 255 characters.
// An empty result means the name cannot be used.
std::string PlainFileName(const std::string& offered);

// The notice shown when a member breaks the file protocol. The same member
// again counts the attempts; another member starts over.
class CProtocolErrorNotice {
public:
    std::string Next(const std::string& sender);
    int GetCount() const { return m_count; }

private:
    std::string m_lastSender;
    int m_count = 0;
};

}  // namespace FileTransferRules

#endif
