/*
 * Reads and writes a broadcast record in one fixed field order, which Read and Write must share. A
 * Read that fails leaves later numbers at 0.
 */
#include "ZuBroadcast.h"

#include "TmyNdr.h"

ZuBroadcast::ZuBroadcast() {
    for (std::uint16_t& number : numbers_) number = 0;
}

ZuBroadcast::ZuBroadcast(TmyNdrIn& in, bool* ok) : ZuBroadcast() { *ok = Read(in); }

bool ZuBroadcast::Read(TmyNdrIn& in) {
    for (std::string& text : texts_) {
        if (!in.GetString(&text)) return false;
    }
    if (!data_[0].Read(in, 1)) return false;
    // Indexes 0 to 4 hold numbers 1 to 5; the later loop fills 5 to 8, numbers 6 to 9.
    for (int i = 0; i < FirstGroup; ++i) {
        if (!in.GetU16(&numbers_[i], 1)) return false;
    }
    if (!data_[1].Read(in, 1)) return false;
    for (int i = FirstGroup; i < NumberCount; ++i) {
        if (!in.GetU16(&numbers_[i], 1)) return false;
    }
    return data_[2].Read(in, 1) != 0;
}

void ZuBroadcast::Write(TmyNdrOut& out) const {
    for (const std::string& text : texts_) out.PutString(text);
    out.PutOctets(data_[0]);
    for (int i = 0; i < FirstGroup; ++i) out.PutU16(numbers_[i], 1);
    out.PutOctets(data_[1]);
    for (int i = FirstGroup; i < NumberCount; ++i) out.PutU16(numbers_[i], 1);
    out.PutOctets(data_[2]);
}
