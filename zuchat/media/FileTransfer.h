#ifndef ZUCHAT_FILE_TRANSFER_H
#define ZUCHAT_FILE_TRANSFER_H

// Files between members of a place. There is no file server: the offering
// client keeps the file on its disk and sends it, in one whisper, only when
// the member it was offered to asks for it. CFileTransfer numbers and keeps
// the offers, builds and reads the four file messages, reads the offered
// file and checks that it did not change; what the user sees is left to the
// virtual callbacks of a subclass. Whispers leave through a sink, so the
// engine has no windows and no connection of its own.
#include <cstdint>
#include <string>

#include "TmyList.h"
#include "TmyObject.h"
#include "TmyOctets.h"
#include "ZuMemberRef.h"

class TmyNdrIn;
class TmyNdrOut;

// One file on offer (the owner is the local user) or on request (a copy of
// another member's offer).
class CTransferFile : public TmyObject {
public:
    CTransferFile() {}
    CTransferFile(const std::string& path, std::uint32_t size) : m_size(size) { SetPath(path); }
    CTransferFile(const CTransferFile& other);
    CTransferFile& operator=(const CTransferFile& other);

    // Also sets the name: the part after the last backslash.
    void SetPath(const std::string& path);

    std::uint32_t m_ownerId = 0;
    std::uint32_t m_number = 0;  // 0: none
    std::string m_name;
    std::string m_path;
    std::uint32_t m_size = 0;
    TmyOctets m_data;
    // The member on the other side: whom an own offer was made to, whom a
    // copy was requested from. Only that member may fetch or fill it, not
    // whoever holds his id after him.
    ZuMemberRef m_peer;
    bool m_requested = false;  // a copy this client asked for
    // A copy asked for only to be shown (Preview), never saved: its data is
    // routed by this mark, set when it was asked, whatever the file is named.
    bool m_preview = false;
};

// Where the engine's messages go and what it must know of the place.
class CFileTransferSink {
public:
    virtual ~CFileTransferSink() {}
    // Whisper the typed data with an empty text to the member whose message
    // is answered just now.
    virtual void SendFileMessage(const ZuMemberRef& member, const TmyOctets& typedData) = 0;
    // The same to a member an offer or a request was made for: he may have
    // gone unseen since, and his id gone to another, so the program sends
    // it as it sends every line to a member. A request's refusal comes back
    // through OnSendFailed.
    virtual void SendToMember(const ZuMemberRef& member, const TmyOctets& typedData, bool request) {
        SendFileMessage(member, typedData);
    }
    virtual std::uint32_t GetLocalId() const = 0;
    // Sending files is switched off, or the user stands on an auditorium's stage.
    virtual bool IsRefusingFiles() const = 0;
};

class CFileTransfer : public TmyObject {
public:
    enum MessageKind { MessageOffer = 0, MessageRequest = 1, MessageData = 2, MessageError = 3 };
    enum ErrorCode { ErrorMalformed = 2, ErrorUnreadable = 3, ErrorChanged = 4, ErrorWithdrawn = 5, ErrorNotNow = 6 };
    enum { TypedKind = 6, TypedSubKind = 1, MaxKeptOffers = 50 };

    explicit CFileTransfer(CFileTransferSink* sink) : m_sink(sink), m_transfers(0) {}
    ~CFileTransfer() override {}
    CFileTransfer(const CFileTransfer&) = delete;
    CFileTransfer& operator=(const CFileTransfer&) = delete;

    // Nothing goes to a member who is gone (OfferFile and Request say so).
    void Offer(const ZuMemberRef& member, const CTransferFile& file);
    void OfferFile(const ZuMemberRef& member, const std::string& memberName, const std::string& path,
                   std::uint32_t size);
    void Request(const ZuMemberRef& member, const std::string& memberName, const CTransferFile& file);
    // sender: the member the whisper came from; senderName: how the user
    // knows him.
    void OnFileMessage(const ZuMemberRef& sender, const std::string& senderName, const TmyOctets& typedData);
    // True when the refused whisper was this client's pending request.
    bool OnSendFailed(std::uint32_t memberId, int code);
    bool RemoveTransfer(const CTransferFile& file);
    // The connection that carried the offers and requests is gone: after a
    // new one a member id may name someone else, so none of them is kept.
    void ForgetAll();

    std::uint32_t GetTransferCount() const { return m_transfers.Count(); }
    std::uint32_t GetOfferCount() const;
    std::uint32_t GetPendingMember() const { return m_pending.Id(); }

    // The typed data of a file message, for the engine and for tests that
    // play the other side.
    static TmyOctets MakeMessage(int kind, int errorCode, const CTransferFile& descriptor, bool withData);

protected:
    virtual void OnOffer(std::uint32_t senderId, const std::string& senderName, const CTransferFile& file) {}
    virtual void OnReceived(std::uint32_t senderId, const CTransferFile& file) {}
    virtual void OnProgress(int percent, const CTransferFile& file) {}
    // file is null when the message named no transfer of this client.
    virtual void OnError(std::uint32_t senderId, const std::string& senderName, const CTransferFile* file,
                         int code) {}
    // The request to that member ended without its file.
    virtual void OnTransferEnded(std::uint32_t memberId) {}
    // The member of the pending request has left (message "User %s not found.").
    virtual void OnMemberGone(const std::string& memberName) {}

    // Answer a member with an error message.
    void SendError(const ZuMemberRef& member, int code, const CTransferFile& descriptor);

private:
    static bool ReadDescriptor(TmyNdrIn& in, CTransferFile* descriptor);
    CTransferFile* FindOwnOffer(std::uint32_t number, const ZuMemberRef& peer) const;
    CTransferFile* FindRequestedCopy(std::uint32_t number, const ZuMemberRef& owner) const;
    bool HasTransferWith(const ZuMemberRef& member) const;
    void EvictOldestOffer();
    void ServeRequest(const ZuMemberRef& sender, CTransferFile* offer);
    void OnData(const ZuMemberRef& sender, const std::string& senderName, TmyNdrIn& in);
    void OnErrorMessage(const ZuMemberRef& sender, const std::string& senderName, TmyNdrIn& in);
    void ForgetPendingFrom(const ZuMemberRef& sender);

    CFileTransferSink* m_sink;
    TmyList m_transfers;  // owns its elements
    std::uint32_t m_lastNumber = 0;
    ZuMemberRef m_pending;
    std::string m_pendingName;
};

#endif
