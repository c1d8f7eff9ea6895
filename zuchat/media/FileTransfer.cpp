/*
 * Carries a file from one member to another in four messages: offer, request, data and error. Own
 * offers and copies asked of others share one list, told apart by m_requested. An offer goes out
 * as a descriptor without bytes; the other side's request comes back through OnFileMessage, which
 * finds the offer and has the file read from disk and sent. In the other direction, arriving data
 * or an error must match a listed copy before the subclass callbacks hear of it as a transfer.
 * Elements are unlinked before those callbacks run and deleted after them, so a callback may
 * change the list.
 */
#include "FileTransfer.h"

#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "FileTransferRules.h"
#include "TmyNdr.h"

using namespace FileTransferRules;

CTransferFile::CTransferFile(const CTransferFile& other) : TmyObject() { *this = other; }

// The bytes are copied through Assign from the other object's buffer, hence the self check first.
// A new field has to be added here too, since the copy constructor relies on this operator.
CTransferFile& CTransferFile::operator=(const CTransferFile& other) {
    if (this == &other) return *this;
    m_ownerId = other.m_ownerId;
    m_number = other.m_number;
    m_name = other.m_name;
    m_path = other.m_path;
    m_size = other.m_size;
    m_data.Assign(other.m_data.Length(), other.m_data.Data());
    m_peer = other.m_peer;
    m_requested = other.m_requested;
    m_preview = other.m_preview;
    return *this;
}

void CTransferFile::SetPath(const std::string& path) {
    m_path = path;
    m_name = NameOfPath(path);
}

// Layout: kind byte, an error code byte for errors only, number, owner, name, size, then the bytes
// when withData is set. ReadDescriptor takes the four middle fields in the same order, so both
// must change together. The local path is not sent.
TmyOctets CFileTransfer::MakeMessage(int kind, int errorCode, const CTransferFile& descriptor, bool withData) {
    TmyNdrOut out;
    out.PutU8((std::uint8_t)kind);
    if (kind == MessageError) out.PutU8((std::uint8_t)errorCode);
    out.PutU32(descriptor.m_number);
    out.PutU32(descriptor.m_ownerId);
    out.PutString(descriptor.m_name);
    out.PutU32(descriptor.m_size);
    if (withData) out.PutOctets(descriptor.m_data);
    return TmyOctets(TypedKind, TypedSubKind, out.Length(), out.Data());
}

// Stops at the first field that cannot be read, so after false the earlier fields may already be
// filled.
bool CFileTransfer::ReadDescriptor(TmyNdrIn& in, CTransferFile* descriptor) {
    return in.GetU32(&descriptor->m_number) && in.GetU32(&descriptor->m_ownerId) &&
           in.GetString(&descriptor->m_name) && in.GetU32(&descriptor->m_size);
}

// Requested copies are left out, so they do not count against MaxKeptOffers.
std::uint32_t CFileTransfer::GetOfferCount() const {
    std::uint32_t count = 0;
    TmyListIter each;
    for (m_transfers.Begin(&each); each.Current(); each.Next())
        if (!static_cast<CTransferFile*>(each.Current())->m_requested) ++count;
    return count;
}

// New elements are appended, so the first own offer met from the front is the oldest.
void CFileTransfer::EvictOldestOffer() {
    // Requested copies stay: their dialogs still wait for them.
    TmyListIter each;
    for (m_transfers.Begin(&each); each.Current(); each.Next()) {
        if (!static_cast<CTransferFile*>(each.Current())->m_requested) {
            m_transfers.DeleteAt(&each);
            return;
        }
    }
}

// Keeps a private copy under a fresh number and the local id, whatever number and owner the passed
// file had. With 50 offers kept, the oldest goes first and the count is 50 again; a later request
// for the dropped one is answered with ErrorWithdrawn.
void CFileTransfer::Offer(const ZuMemberRef& member, const CTransferFile& file) {
    if (!member.IsPresent()) return;
    if (GetOfferCount() >= MaxKeptOffers) EvictOldestOffer();
    CTransferFile* offer = new CTransferFile(file);
    offer->m_ownerId = m_sink->GetLocalId();
    // Zero means "no transfer" and is refused on arrival, so the counter steps from 4294967295
    // past 0 to 1.
    if (++m_lastNumber == 0) ++m_lastNumber;
    offer->m_number = m_lastNumber;
    offer->m_peer = member;
    offer->m_requested = false;
    m_transfers.Append(offer);
    m_sink->SendToMember(member, MakeMessage(MessageOffer, 0, *offer, false), false);
}

void CFileTransfer::OfferFile(const ZuMemberRef& member, const std::string& memberName, const std::string& path,
                              std::uint32_t size) {
    if (!member.IsPresent()) {
        OnMemberGone(memberName);
        return;
    }
    Offer(member, CTransferFile(path, size));
}

// The copy keeps the number and owner of the offer, because the answer is matched by them. List
// and pending state are filled in before the send, so a refusal reported during that call already
// finds them. A newer request takes over m_pending, while the earlier copy stays listed.
void CFileTransfer::Request(const ZuMemberRef& member, const std::string& memberName, const CTransferFile& file) {
    if (!member.IsPresent()) {
        OnMemberGone(memberName);
        return;
    }
    CTransferFile* copy = new CTransferFile(file);
    copy->m_peer = member;
    copy->m_requested = true;
    copy->m_data = TmyOctets();
    m_transfers.Append(copy);
    m_pending = member;
    m_pendingName = memberName;
    m_sink->SendToMember(member, MakeMessage(MessageRequest, 0, *copy, false), true);
}

// Only the pending request is matched, by member id; for other refused whispers the caller gets
// false and nothing changes.
bool CFileTransfer::OnSendFailed(std::uint32_t memberId, int code) {
    if (!m_pending.IsSet() || memberId != m_pending.Id()) return false;
    // The name is saved and the pending state cleared before the callbacks, so a request started
    // inside one of them is not wiped afterwards.
    std::string name = m_pendingName;
    m_pending = ZuMemberRef();
    m_pendingName.clear();
    // Code 8: the user's own options forbid sending; the member is still there.
    if (code != 8) OnMemberGone(name);
    OnTransferEnded(memberId);
    return true;
}

// m_lastNumber runs on, so a number used before is not given to a new offer until the counter
// wraps.
void CFileTransfer::ForgetAll() {
    m_transfers.Clear();
    m_pending = ZuMemberRef();
    m_pendingName.clear();
}

bool CFileTransfer::RemoveTransfer(const CTransferFile& file) {
    // Every element of that offer goes: a dialog's preview and save copies
    // are one transfer.
    bool found = false;
    TmyListIter each;
    m_transfers.Begin(&each);
    while (each.Current()) {
        CTransferFile* element = static_cast<CTransferFile*>(each.Current());
        if (element->m_number == file.m_number && element->m_ownerId == file.m_ownerId) {
            m_transfers.DeleteAt(&each);  // leaves the iterator at the end
            // Starting over is needed because the iterator is spent after a deletion. The loop
            // still ends, as each restart leaves one element fewer.
            m_transfers.Begin(&each);
            found = true;
        } else {
            each.Next();
        }
    }
    return found;
}

// The number alone is not enough: the peer must be the member the offer was made to. The list
// still owns the returned element.
CTransferFile* CFileTransfer::FindOwnOffer(std::uint32_t number, const ZuMemberRef& peer) const {
    TmyListIter each;
    for (m_transfers.Begin(&each); each.Current(); each.Next()) {
        CTransferFile* element = static_cast<CTransferFile*>(each.Current());
        if (!element->m_requested && element->m_number == number && element->m_peer.Is(peer)) return element;
    }
    return nullptr;
}

// Several copies of one offer share number and owner; the one asked for first is returned. OnData
// unlinks it, so the next answer goes to the next copy.
CTransferFile* CFileTransfer::FindRequestedCopy(std::uint32_t number, const ZuMemberRef& owner) const {
    TmyListIter each;
    for (m_transfers.Begin(&each); each.Current(); each.Next()) {
        CTransferFile* element = static_cast<CTransferFile*>(each.Current());
        if (element->m_requested && element->m_number == number && element->m_ownerId == owner.Id() &&
            element->m_peer.Is(owner))
            return element;
    }
    return nullptr;
}

bool CFileTransfer::HasTransferWith(const ZuMemberRef& member) const {
    TmyListIter each;
    for (m_transfers.Begin(&each); each.Current(); each.Next())
        if (static_cast<CTransferFile*>(each.Current())->m_peer.Is(member)) return true;
    return false;
}

void CFileTransfer::SendError(const ZuMemberRef& member, int code, const CTransferFile& descriptor) {
    m_sink->SendFileMessage(member, MakeMessage(MessageError, code, descriptor, false));
}

// Data or an error from that member settles the request, so a later send failure for him is not
// taken for it.
void CFileTransfer::ForgetPendingFrom(const ZuMemberRef& sender) {
    if (m_pending.IsSet() && m_pending.Is(sender)) {
        m_pending = ZuMemberRef();
        m_pendingName.clear();
    }
}

void CFileTransfer::OnFileMessage(const ZuMemberRef& sender, const std::string& senderName,
                                  const TmyOctets& typedData) {
    const std::uint32_t senderId = sender.Id();
    std::uint8_t kind = 0, subKind = 0;
    std::uint32_t length = 0;
    const std::uint8_t* body = typedData.Split(&kind, &subKind, &length);
    // Anything too short for the two kind octets, or of another sub-kind, is dropped without an
    // answer.
    if (typedData.Length() < 2 || subKind != TypedSubKind) return;
    TmyNdrIn in(length, body);
    std::uint8_t messageKind = 0;
    if (!in.GetU8(&messageKind)) return;

    // The refusal carries an empty descriptor, so its number is 0; OnErrorMessage on the other
    // side knows it by that. Errors get no reply, or two refusing clients would answer each other
    // without end.
    if (m_sink->IsRefusingFiles()) {
        // Data for a request made earlier is still taken; errors are moot.
        if (messageKind == MessageData) {
            OnData(sender, senderName, in);
        } else if (messageKind != MessageError) {
            SendError(sender, ErrorNotNow, CTransferFile());
        }
        return;
    }

    switch (messageKind) {
        case MessageOffer: {
            CTransferFile offer;
            if (!ReadDescriptor(in, &offer) || offer.m_number == 0) return;
            std::string plain = PlainFileName(offer.m_name);
            // Only the sender's own files, only names this folder can hold,
            // and nothing larger than a whisper may carry.
            if (offer.m_ownerId != senderId || plain.empty() || offer.m_size > kMaxFileSize) {
                SendError(sender, ErrorMalformed, offer);
                return;
            }
            // Name and path both become the cleaned name, so no folder from the sender's side is
            // kept. The offer is a local object and is not listed here: a callback that wants it
            // later must copy it.
            offer.m_name = plain;
            offer.m_path = plain;
            offer.m_peer = sender;
            OnOffer(senderId, senderName, offer);
            return;
        }
        case MessageRequest: {
            CTransferFile wanted;
            if (!ReadDescriptor(in, &wanted)) {
                SendError(sender, ErrorMalformed, CTransferFile());
                return;
            }
            if (wanted.m_number == 0) {
                SendError(sender, ErrorMalformed, wanted);
                return;
            }
            // Only an own offer, and only to the member it was made to.
            CTransferFile* offer = wanted.m_ownerId == m_sink->GetLocalId() ? FindOwnOffer(wanted.m_number, sender)
                                                                             : nullptr;
            if (!offer) {
                // The same answer covers an offer that was evicted, removed, already served or
                // made to somebody else.
                SendError(sender, ErrorWithdrawn, wanted);
                return;
            }
            // May delete the offer, so the pointer must not be used after this call.
            ServeRequest(sender, offer);
            return;
        }
        case MessageData:
            OnData(sender, senderName, in);
            return;
        case MessageError:
            OnErrorMessage(sender, senderName, in);
            return;
        default:
            return;
    }
}

void CFileTransfer::OnData(const ZuMemberRef& sender, const std::string& senderName, TmyNdrIn& in) {
    const std::uint32_t senderId = sender.Id();
    ForgetPendingFrom(sender);
    CTransferFile descriptor;
    CTransferFile* copy = nullptr;
    // Data fills only a copy this client asked for, and only from the
    // member it was asked of (not the next holder of his id).
    if (ReadDescriptor(in, &descriptor) && descriptor.m_number != 0 && descriptor.m_ownerId == senderId)
        copy = FindRequestedCopy(descriptor.m_number, sender);
    if (!copy) {
        OnError(senderId, senderName, nullptr, ErrorMalformed);
        return;
    }
    // Out of the list before the callbacks: a dialog they close removes
    // its transfer too.
    m_transfers.Remove(copy);
    TmyOctets bytes;
    // The length is held against the size in the stored copy, not the one this message states.
    if (bytes.Read(in, 1) && bytes.Length() == copy->m_size) {
        copy->m_data = bytes;
        OnReceived(senderId, *copy);
    } else {
        OnError(senderId, senderName, copy, ErrorMalformed);
    }
    delete copy;
}

void CFileTransfer::OnErrorMessage(const ZuMemberRef& sender, const std::string& senderName, TmyNdrIn& in) {
    const std::uint32_t senderId = sender.Id();
    ForgetPendingFrom(sender);
    std::uint8_t code = 0;
    if (!in.GetU8(&code)) return;
    CTransferFile descriptor;
    if (!ReadDescriptor(in, &descriptor)) {
        OnError(senderId, senderName, nullptr, ErrorMalformed);
        return;
    }
    // An error counts only from the member the named transfer is with.
    CTransferFile* element = nullptr;
    if (descriptor.m_number != 0) {
        // The owner tells the direction: the sender's id means a file asked of him, the local id
        // means an offer made to him.
        if (descriptor.m_ownerId == senderId)
            element = FindRequestedCopy(descriptor.m_number, sender);
        else if (descriptor.m_ownerId == m_sink->GetLocalId())
            element = FindOwnOffer(descriptor.m_number, sender);
    }
    if (element) {
        m_transfers.Remove(element);
        OnError(senderId, senderName, element, code);
        // An own offer ends here as well, whatever the error code was.
        delete element;
    } else if (code == ErrorNotNow && descriptor.m_number == 0 && HasTransferWith(sender)) {
        // A refusing client answers without naming the transfer.
        OnError(senderId, senderName, nullptr, ErrorNotNow);
    } else {
        OnError(senderId, senderName, nullptr, ErrorMalformed);
    }
}

// On failure the offer stays listed and can be requested again; once sent it is deleted, so each
// offer is served once.
void CFileTransfer::ServeRequest(const ZuMemberRef& sender, CTransferFile* offer) {
    struct stat status;
    if (stat(offer->m_path.c_str(), &status) != 0 || !(status.st_mode & S_IFREG)) {
        SendError(sender, ErrorUnreadable, *offer);
        return;
    }
    // Compared in 64 bits: cut to 32, a size of 4294967396 would pass for 100.
    if ((std::uint64_t)status.st_size != offer->m_size) {
        SendError(sender, ErrorChanged, *offer);
        return;
    }
    std::vector<std::uint8_t> bytes(offer->m_size);
    std::FILE* file = std::fopen(offer->m_path.c_str(), "rb");
    std::size_t got = 0;
    if (file) {
        // For an empty file nothing is read and got stays 0, which equals m_size, so it is sent
        // with no bytes.
        got = offer->m_size ? std::fread(bytes.data(), 1, offer->m_size, file) : 0;
        std::fclose(file);
    }
    // The null check is needed besides the count, since a failed open of an empty file also gives
    // 0. The count catches a file that shrank after stat.
    if (!file || got != offer->m_size) {
        SendError(sender, ErrorUnreadable, *offer);
        return;
    }
    offer->m_data.Assign(offer->m_size, bytes.data());
    m_sink->SendFileMessage(sender, MakeMessage(MessageData, 0, *offer, true));
    // Unlinked before OnProgress, so a callback that clears the list cannot delete the offer while
    // it is in use. The file went in one message, hence the single report of 100.
    m_transfers.Remove(offer);
    OnProgress(100, *offer);
    delete offer;
}
