#ifndef TMY_STREAM_FRAMER_H
#define TMY_STREAM_FRAMER_H

#include <cstdint>

#include "TmyObject.h"

// What the framer reports each whole frame to, and asks before each header.
class TmyFrameSink {
public:
    virtual ~TmyFrameSink() {}
    virtual void OnFrame(std::uint32_t length, const unsigned char* data) = 0;
    // Whether another frame header may be read now.
    virtual int MayCutFrame() = 0;
};

// The receive buffer of a stream socket: cuts the incoming byte stream into
// frames (optional sequence byte, u32 length, payload), skips keep-alive
// bytes, checks the sequence numbers and keeps frames above 8,192 bytes in
// a buffer of their own, never larger than the configured cap.
class TmyStreamFramer : public TmyObject {
public:
    enum { BufferSize = 8192 };
    enum Options { KeepAlive = 1, Sequence = 2 };

    TmyStreamFramer(int options, int readMode, std::uint32_t largeFrameCap);
    ~TmyStreamFramer() override;
    TmyStreamFramer(const TmyStreamFramer&) = delete;
    TmyStreamFramer& operator=(const TmyStreamFramer&) = delete;

    // Where the next recv() writes and how many bytes it may take.
    unsigned char* ReadSpace(int negotiating, std::uint32_t* size);
    void Received(std::uint32_t n);

    // Cuts every whole frame; returns 0 or the error that ends the stream
    // (10 sequence, 11 frame above the cap, 46 end-of-stream mark).
    int Cut(TmyFrameSink* sink);

    // The raw bytes, for a proxy's reply; Consume drops them from the front.
    const unsigned char* Bytes() const { return buffer_; }
    std::uint32_t Count() const { return count_; }
    void Consume(std::uint32_t n);

    // The peer named in trace lines; the text must outlive the framer.
    void SetPeerName(const char* name) { peerName_ = name; }

private:
    int options_;
    int readMode_;
    std::uint32_t cap_;
    std::uint32_t frameLength_;   // 0 while the next header is not read
    std::uint32_t count_;
    unsigned char* large_;        // a frame above BufferSize being received
    std::uint32_t largeCount_;
    std::uint8_t nextIn_;         // expected incoming sequence number
    int numberedSeen_;
    const char* peerName_;
    unsigned char buffer_[BufferSize];
    unsigned char delivery_[BufferSize];
};

#endif
