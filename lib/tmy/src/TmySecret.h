#ifndef TMY_SECRET_H
#define TMY_SECRET_H

// Passwords and whatever carries one (a request body, a sign-on record)
// are not left behind in memory the program gives back: every buffer that
// held one is overwritten before it is freed or reused.
#include <string>

// Overwrites the text's whole buffer, then empties it. The whole capacity:
// bytes past the end may still hold a longer text held before, and growing
// to the capacity never reallocates.
void TmyWipeSecret(std::string& secret);

// Wipes a text holding a secret when the scope ends, whichever way it ends.
class TmyWipedOnExit {
public:
    explicit TmyWipedOnExit(std::string& secret) : secret_(secret) {}
    TmyWipedOnExit(const TmyWipedOnExit&) = delete;
    TmyWipedOnExit& operator=(const TmyWipedOnExit&) = delete;
    ~TmyWipedOnExit() { TmyWipeSecret(secret_); }

private:
    std::string& secret_;
};

// A secret kept in an object: copies are secrets too, and a value replaced
// or let go of is wiped first, so no buffer of it is freed unwiped. It is
// read as a plain text for the calls that send or store it.
class TmySecret {
public:
    TmySecret() = default;
    TmySecret(const std::string& text) : text_(text) {}  // NOLINT: a secret stands where a text did
    TmySecret(const TmySecret& other) : text_(other.text_) {}
    TmySecret& operator=(const TmySecret& other) {
        if (this != &other) Set(other.text_);
        return *this;
    }
    ~TmySecret() { TmyWipeSecret(text_); }

    void Set(const std::string& text) {
        if (&text == &text_) return;
        // Wiped before the assignment may free the buffer for a larger one.
        TmyWipeSecret(text_);
        text_ = text;
    }
    const std::string& Text() const { return text_; }
    bool Empty() const { return text_.empty(); }

private:
    std::string text_;
};

#endif
