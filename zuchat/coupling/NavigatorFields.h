// The texts Navigator and the chat client exchange over DDE: comma-separated
// fields, of which the texts (URLs, titles, MIME types, messages) are
// quoted strings that may hold commas, and a quote as \"; window ids in
// "0x%lX" form, window titles "Browser - [Page]", and the progress ids the
// client hands out. Every reader takes the bytes' size: a peer's reply need
// not end with a NUL.
#ifndef ZUCHAT_COUPLING_NAVIGATORFIELDS_H
#define ZUCHAT_COUPLING_NAVIGATORFIELDS_H

#include <cstddef>
#include <cstdint>
#include <string>

// A peer's reply as text: up to its first NUL, never past its size.
std::string NavigatorText(const void* data, std::size_t size);

// Field n (no such field: empty). Fields end at a comma outside quotes; a
// '"' opens or closes a quoted part, which loses its quotes and keeps its
// commas, and inside which \" is a quote (every other backslash is
// itself); a quote never closed runs to the end of the text.
std::string NavigatorField(const std::string& text, int index);

// A text as a quoted string of an item: in quotes, each quote as \".
std::string NavigatorQuoted(const std::string& text);

// Field n read as a decimal number (as a 32-bit word, so "-1" is 0xFFFFFFFF);
// 0 when it holds no digits.
std::uint32_t NavigatorNumber(const std::string& text, int index);

// Field n as a window id: a decimal number, or 0xFFFFFFFF (Navigator's
// "any window", no window of a view's) when it holds no digits.
std::uint32_t NavigatorWindowField(const std::string& text, int index);

// The page part of a window title: the text between the first '[' and the
// ']' after it; a title without such a pair is kept whole.
std::string NavigatorPageTitle(const std::string& title);

// A window id as Navigator's items and replies write it.
std::string NavigatorWindowId(std::uint32_t id);

// The item of WWW_OpenURL: the URL quoted, in the given window, flags 3,
// progress reported to the chat client's server name.
std::string NavigatorOpenUrlItem(const std::string& url, std::uint32_t windowId);

// The window id of a WWW_OpenURL reply: its first 32-bit word, only when the
// reply holds one.
bool NavigatorReplyWindowId(const void* data, std::size_t size, std::uint32_t* id);

// The progress id after the given one: 0 is never handed out.
std::uint32_t NextNavigatorProgressId(std::uint32_t last);

#endif
