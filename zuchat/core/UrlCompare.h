#ifndef ZUCHAT_URL_COMPARE_H
#define ZUCHAT_URL_COMPARE_H

// One reading of an address, the way the browser reads it. What the text
// is to the browser (KindOfUrl), the spelling by which two addresses are
// the same page (CanonicalUrl), its host (UrlHost) and whether it is a
// redirection's stop (IsRedirectStop) all come from ReadUrl: a text one of
// them takes for a web page of some host is that page to every other.
#include <string>

// True when both addresses are non-empty and equal ignoring case once the
// first ":8080" (else the first ":80") is cut out of each.
bool SameUrlIgnoringPort(const std::string& a, const std::string& b);

// What the browser does with a URL's text, read as the browser reads it.
enum class CUrlKind {
    WebPage,  // no scheme (a web address, "host:port/..." too), or http, https,
              // ftp or about
    Shell,    // a scheme of the mail program or the news reader (mailto:, news:,
              // snews:, nntp:): the browser hands it to the shell
    Local,    // file:, a drive letter, a UNC or //host path, any text led by a
              // slash, and the browser's own schemes that open files (ms-its:,
              // mk:, res:, mhtml:, view-source:, hcp:, shell:, search-ms:, ...)
    Script,   // javascript:, vbscript:, data:: run inside the page shown
    Garbled,  // blanks or control characters before, in or right after its scheme
    Unknown,  // any other scheme: what it starts depends on the machine
};

// An address as the browser reads it, each part in the one spelling every
// reader compares: the scheme and the host in small letters, escapes of
// plain characters (letters, digits, "-._~") undone and every other escape
// in capitals, the scheme's own port left out, backslashes before the
// query read as slashes, "." and ".." segments resolved. A web address
// written without its scheme ("host/path", "host:port/path") is an http
// one with that host and port.
struct CUrlReading {
    CUrlKind kind = CUrlKind::WebPage;
    // Empty when the text names no scheme the browser would go by: a text
    // led by a slash, a drive letter, a garbled one.
    std::string scheme;
    // The text has a "//" authority (or is a web address without a scheme).
    bool hasAuthority = false;
    std::string user;  // what stands before the host's '@', with it
    std::string host;
    std::string port;  // digits without leading zeros; empty for none or the scheme's own
    std::string path, query, fragment;
};

// The text as it is (nothing trimmed): what the browser gets.
CUrlReading ReadUrl(const std::string& text);

CUrlKind KindOfUrl(const std::string& url);

// The one spelling of an address by which a report is matched to what was
// asked: ReadUrl's parts, an empty path as "/" and one trailing '/' of a
// longer path cut, trailing blanks cut first. A text that names no scheme
// keeps its characters with escapes spelt as above.
std::string CanonicalUrl(const std::string& url);

// Whether the browser's document at url is a redirection's stop on the way
// to another page: its canonical address holds word, in any case of its
// letters (a server reads "/Redirect" or "/%72edirect" as it likes).
bool IsRedirectStop(const std::string& url, const std::string& word);

#endif
