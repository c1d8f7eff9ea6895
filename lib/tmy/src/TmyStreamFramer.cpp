/*
 * Turns the bytes a stream socket receives into whole frames. The owner asks ReadSpace where to
 * write, reports the byte count to Received, then calls Cut, which hands complete frames to the
 * sink and keeps the remainder for the next round. Frames of up to 8192 bytes gather in buffer_; a
 * longer one moves to large_, which ReadSpace then offers until it is full. During a proxy
 * handshake the reply is read through Bytes and dropped with Consume.
 */
#include "TmyStreamFramer.h"

#include <cstring>
#include <new>

#include "TmySockTrace.h"

namespace {
// Numbered frames begin with 0x81 to 0xff, since nextIn_ runs from 1 to 127 and wraps to 1, so
// this byte cannot be mistaken for one.
const unsigned char KeepAliveByte = 0x80;
}

TmyStreamFramer::TmyStreamFramer(int options, int readMode, std::uint32_t largeFrameCap)
    : options_(options), readMode_(readMode), cap_(largeFrameCap), frameLength_(0), count_(0), large_(nullptr),
      largeCount_(0), nextIn_(1), numberedSeen_(0), peerName_("") {}

TmyStreamFramer::~TmyStreamFramer() { delete[] large_; }

unsigned char* TmyStreamFramer::ReadSpace(int negotiating, std::uint32_t* size) {
    if (large_) {
        *size = frameLength_ - largeCount_;
        return large_ + largeCount_;
    }
    std::uint32_t free = BufferSize - count_;
    // Five bytes never reach past the current frame: the shortest is a 4-byte length plus one
    // payload byte. For an unnumbered 100-byte frame, 5 bytes are read, Cut takes 4 as header, and
    // the next read asks for 99.
    if (readMode_ == 0 && !negotiating) {
        // One frame at a time: the rest of this frame, or of a 5-byte header.
        std::uint32_t want = frameLength_ ? frameLength_ - count_ : (count_ < 5 ? 5 - count_ : 1);
        if (want < free) free = want;
    }
    *size = free;
    return buffer_ + count_;
}

void TmyStreamFramer::Received(std::uint32_t n) {
    if (large_)
        largeCount_ += n;
    else
        count_ += n;
}

void TmyStreamFramer::Consume(std::uint32_t n) {
    if (n >= count_) {
        count_ = 0;
        return;
    }
    std::memmove(buffer_, buffer_ + n, count_ - n);
    count_ -= n;
}

int TmyStreamFramer::Cut(TmyFrameSink* sink) {
    if (large_) {
        if (largeCount_ < frameLength_) return 0;
        unsigned char* frame = large_;
        std::uint32_t length = frameLength_;
        // The members are reset before OnFrame, so the framer already expects a new header while
        // the sink runs. The array is freed right afterwards; the sink must copy what it keeps.
        large_ = nullptr;
        largeCount_ = 0;
        frameLength_ = 0;
        sink->OnFrame(length, frame);
        delete[] frame;
        return 0;
    }
    std::uint32_t pos = 0;
    int error = 0;
    for (;;) {
        if (!frameLength_) {
            if (pos >= count_ || !sink->MayCutFrame()) break;
            if (options_ & KeepAlive)
                while (pos < count_ && buffer_[pos] == KeepAliveByte) ++pos;
            if (pos >= count_) break;
            int numbered = (options_ & Sequence) && (buffer_[pos] & 0x80);
            std::uint32_t head = numbered ? 5 : 4;
            if (count_ - pos < head) break;
            if (numbered) {
                unsigned n = buffer_[pos] & 0x7f;
                if (n != nextIn_) {
                    TmySockTrace(TcmKernel, "Bad sequence number %lu instead of %lu from ip %s",
                                 static_cast<unsigned long>(n), static_cast<unsigned long>(nextIn_), peerName_);
                    error = 10;
                    break;
                }
                nextIn_ = nextIn_ >= 127 ? 1 : static_cast<std::uint8_t>(nextIn_ + 1);
                // Unnumbered frames are accepted until the first numbered one; after that a
                // missing number ends the stream.
                numberedSeen_ = 1;
            } else if (numberedSeen_) {
                TmySockTrace(TcmKernel, "Missing sequencial number %lu from %s", static_cast<unsigned long>(nextIn_),
                             peerName_);
                error = 10;
                break;
            }
            const unsigned char* l = buffer_ + pos + head - 4;
            std::uint32_t length = (static_cast<std::uint32_t>(l[0]) << 24) | (static_cast<std::uint32_t>(l[1]) << 16) |
                                   (static_cast<std::uint32_t>(l[2]) << 8) | l[3];
            pos += head;
            if (length == 0) {
                error = 46;
                break;
            }
            // The header is now used up, so if the payload is incomplete a later Cut resumes at it
            // without checking the sequence number again.
            frameLength_ = length;
            if (length > BufferSize) {
                // Refused before anything is allocated: a peer cannot make us
                // reserve gigabytes by announcing them.
                if (length > cap_) {
                    TmySockTrace(TcmKernel, "allocMsg(%s,%d): %lu", peerName_, 0, static_cast<unsigned long>(length));
                    frameLength_ = 0;
                    error = 11;
                    break;
                }
                large_ = new (std::nothrow) unsigned char[length];
                if (!large_) {
                    TmySockTrace(TcmKernel, "allocMsg(%s,%d): %lu", peerName_, 1, static_cast<unsigned long>(length));
                    frameLength_ = 0;
                    error = 11;
                    break;
                }
                std::uint32_t have = count_ - pos;
                if (have > length) have = length;
                std::memcpy(large_, buffer_ + pos, have);
                largeCount_ = have;
                pos += have;
                Consume(pos);
                if (largeCount_ == frameLength_) return Cut(sink);
                return 0;
            }
        }
        if (count_ - pos < frameLength_) break;
        std::uint32_t length = frameLength_;
        // The sink gets a copy that the next frame overwrites. It must not call Consume or
        // Received from OnFrame, because pos still refers to the uncompacted buffer_.
        std::memcpy(delivery_, buffer_ + pos, length);
        pos += length;
        frameLength_ = 0;
        sink->OnFrame(length, delivery_);
    }
    Consume(pos);
    return error;
}
