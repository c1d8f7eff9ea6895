#ifndef ZUCHAT_OUTSIDE_LINKS_H
#define ZUCHAT_OUTSIDE_LINKS_H

// The outside programs the client drives over DDE: the audio/video
// conferencing program the user starts from the Tools menu, which then
// calls members, and the slide-show program that auditorium events send
// command lists to.
#include <string>

#include "DdeHolders.h"

class CConferenceLink : public CDdeClientHolder {
public:
    // The Tools menu's command.
    enum { StartCommand = 32772 };

    CConferenceLink() : CDdeClientHolder(0) {}
    ~CConferenceLink() override;

    // Finds the program under the user's software keys (first time), starts
    // it when it is not running, and tells it who the user is. False while
    // another Start waits for the program, and when the wait ends for a
    // request to quit (kept for the message loop).
    bool Start(const std::string& program, const std::string& userText);
    // Hangs up, then calls the member at its dotted IPv4 address.
    void Call(const std::string& address, const std::string& memberName);

    bool IsConnected() const { return m_connected != 0; }
    bool WasStarted() const { return m_started != 0; }

    void OnDisconnected(const char* topic) override;

    // How long a started program gets to answer, and how often it is asked.
    enum { PollMilliseconds = 500, StartMilliseconds = 15000 };

protected:
    // The failures' messages (string ids 228, 230, 231 with the program's
    // name); the application shows them.
    virtual void ShowFailure(unsigned stringId, const std::string& program) {}

private:
    bool FindProgram(const std::string& name);
    void Forget();

    std::string m_program, m_programCopy, m_topic, m_path;
    int m_connected = 0, m_started = 0, m_opened = 0;
    bool m_starting = false;
};

class CSlideShowLink : public CDdeClientHolder {
public:
    CSlideShowLink() : CDdeClientHolder(0) {}
    // Executes each non-empty piece of the ';'-separated list; 0 when no
    // conversation with the slide-show program could be made.
    int Send(const std::string& commands);
};

#endif
