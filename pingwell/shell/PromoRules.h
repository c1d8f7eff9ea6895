#ifndef PINGWELL_PROMO_RULES_H
#define PINGWELL_PROMO_RULES_H

// Window-free rules of the server's banner broadcasts: which broadcasts
// carry a banner, where their fields sit, the banner id and the click
// report.
#include <cstddef>
#include <cstdint>
#include <string>

struct PromoBroadcast {
    std::uint16_t kind = 0;
    std::string linkText;
    const unsigned char* picture = nullptr;
    std::uint32_t pictureLength = 0;
    std::uint16_t seconds = 0;
    std::uint32_t id = 0;
};

// Kinds 4 to 6 carry a banner.
bool IsBannerKind(std::uint16_t kind);

// The banner id: the first four bytes of the id block, big-endian; 0 when
// the block is shorter (no click is then reported).
std::uint32_t BannerIdFromBlock(const unsigned char* data, std::uint32_t length);

// The banner fields of a broadcast as the flat client API hands it over:
// the third text, the first byte block, the first and the last of the nine
// numbers and the third byte block.
PromoBroadcast PromoFromBroadcast(const char* text3, const unsigned char* data1, std::uint32_t length1,
                                  const unsigned char* data3, std::uint32_t length3, const std::uint16_t* numbers);

// The 4-byte body of a click report: the banner id, big-endian.
void ClickReportBody(std::uint32_t id, unsigned char body[4]);

#endif
