#ifndef ZUCHAT_DDE_RECORD_H
#define ZUCHAT_DDE_RECORD_H

// The root of the automation interface's records: every item of every DDE
// topic carries one record, a run of fields with no header. The item tells
// the type, the DDE data handle the length.
//
// Fields: D = 4-byte little-endian integer, W = 2-byte, S = text with a W
// count and no NUL, B = byte block with a W count, and one ',' byte between
// two fields of a record.
//
// A record with side 0 lives in the chat client: it writes the long form
// (notifications, request answers) and reads the short form (commands). Any
// other side is a client program of the interface and does the opposite.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

typedef std::vector<std::uint8_t> CDdeBytes;

// Moves one record's fields in one direction: counting, writing or reading.
// A record describes its fields once, through this, for all three.
class CDdeFieldIo {
public:
    enum Mode { Count, Write, Read };
    CDdeFieldIo(Mode mode, std::uint8_t* out, const std::uint8_t* in, std::size_t inSize)
        : m_mode(mode), m_out(out), m_in(in), m_left(inSize) {}

    void Long(std::int32_t& value);
    void Word(std::uint16_t& value);
    void String(std::string& text);
    void Bytes(CDdeBytes& block);
    // One ','; a read that finds another byte, or none, fails.
    void Separator();
    // Whether an optional trailing field follows: writers always write it,
    // a reader only when a ',' is among the bytes still to read.
    bool OptionalFollows() const;
    // Readers of lists: whether any byte is left.
    bool AtEnd() const { return m_left == 0; }
    void Fail() { m_failed = true; }

    bool Reading() const { return m_mode == Read; }
    bool Failed() const { return m_failed; }
    std::size_t Counted() const { return m_count; }

    // A text or block longer than a W count can tell is written empty, never
    // with a wrapped count.
    enum { MaxCounted = 65535 };

private:
    bool Take(void* out, std::size_t n);
    void Put(const void* data, std::size_t n);
    void Counted16(const std::uint8_t* data, std::size_t n, std::string* text, CDdeBytes* block);

    Mode m_mode;
    std::uint8_t* m_out;
    const std::uint8_t* m_in;
    std::size_t m_left;
    std::size_t m_count = 0;
    bool m_failed = false;
};

class CDdeRecord {
public:
    explicit CDdeRecord(int side) : m_side(side) {}
    virtual ~CDdeRecord();
    CDdeRecord(const CDdeRecord&) = delete;
    CDdeRecord& operator=(const CDdeRecord&) = delete;

    // The exact number of bytes Write produces.
    virtual std::size_t EncodedSize();
    // The record's own buffer holding its encoding, valid until the next
    // Write, ReleaseBuffer or the record's end; callers copy it.
    virtual const std::uint8_t* Write(std::size_t* size);
    virtual void ReleaseBuffer();
    // Decodes the fields from exactly these bytes; false (and the record
    // is to be dropped) when a field or a separator is missing.
    virtual bool Read(const void* data, std::size_t size);
    virtual int GetType() const = 0;

    int GetSide() const { return m_side; }

protected:
    // Moves the fields of the form this record writes (longForm == the
    // side is 0 while writing) or reads.
    virtual void Fields(CDdeFieldIo& io, bool longForm) = 0;
    bool WritesLongForm() const { return m_side == 0; }

private:
    std::uint8_t* PrepareBuffer(std::size_t* size);

    int m_side;
    std::uint8_t* m_buffer = nullptr;
};

#endif
