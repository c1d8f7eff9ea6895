#ifndef TESTS_PINGWELL_SOLID_BMP_H
#define TESTS_PINGWELL_SOLID_BMP_H

// A banner-sized (170 x 35) BMP file of one colour, 24 bits a pixel, as a
// server's banner broadcast carries its picture.
#include <vector>

inline std::vector<unsigned char> SolidBmp(unsigned char r, unsigned char g, unsigned char b) {
    const int w = 170, h = 35, stride = (w * 3 + 3) & ~3;
    std::vector<unsigned char> file(54 + stride * h, 0);
    auto put32 = [&](size_t at, unsigned v) {
        for (int i = 0; i < 4; ++i) file[at + i] = (unsigned char)(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, unsigned(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    file[26] = 1;
    file[28] = 24;
    put32(34, unsigned(stride * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &file[54 + y * stride + x * 3];
            p[0] = b;
            p[1] = g;
            p[2] = r;
        }
    return file;
}

#endif
