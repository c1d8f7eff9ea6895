/*
 * Reads the banner fields out of a broadcast and converts banner ids between a number and four
 * big-endian bytes; 00 00 01 02 is 258 in both directions.
 */
#include "PromoRules.h"

bool IsBannerKind(std::uint16_t kind) { return kind >= 4 && kind <= 6; }

std::uint32_t BannerIdFromBlock(const unsigned char* data, std::uint32_t length) {
    if (!data || length < 4) return 0;
    return (std::uint32_t(data[0]) << 24) | (std::uint32_t(data[1]) << 16) | (std::uint32_t(data[2]) << 8) |
           std::uint32_t(data[3]);
}

PromoBroadcast PromoFromBroadcast(const char* text3, const unsigned char* data1, std::uint32_t length1,
                                  const unsigned char* data3, std::uint32_t length3, const std::uint16_t* numbers) {
    PromoBroadcast b;
    b.kind = numbers ? numbers[0] : 0;
    b.seconds = numbers ? numbers[8] : 0;
    b.linkText = text3 ? text3 : "";
    // The picture is not copied, so the pointer is good only as long as the caller's block.
    b.picture = data1;
    // A null block never keeps a nonzero length.
    b.pictureLength = data1 ? length1 : 0;
    b.id = BannerIdFromBlock(data3, length3);
    return b;
}

void ClickReportBody(std::uint32_t id, unsigned char body[4]) {
    body[0] = (unsigned char)(id >> 24);
    body[1] = (unsigned char)(id >> 16);
    body[2] = (unsigned char)(id >> 8);
    body[3] = (unsigned char)id;
}
