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

// The slide-show program, which auditorium events send command lists to.
// Its conversations are held on threads of their own, each with a DDE
// instance of its own: a program that takes its time, or registers the
// name and never answers, holds no window of ours.
class CSlideShowLink {
public:
    // Executes each non-empty piece of the ';'-separated list (the first
    // kMaxSlideCommands) on the calling thread, each waiting at most the
    // DDE time-out; 0 when no conversation with the slide-show program
    // could be made.
    static int Send(const std::string& commands);
    // Sends the list from a thread of its own once the lists queued
    // before it have gone, so the program gets them in order. At most
    // MaxWaitingLists wait; past that the newest is dropped.
    static void Queue(const std::string& commands);
    enum { MaxWaitingLists = 8, ExecuteMilliseconds = 5000 };
};

#endif
