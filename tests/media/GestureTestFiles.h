#ifndef GESTURE_TEST_FILES_H
#define GESTURE_TEST_FILES_H

#include <string>

#include "MediaTestSupport.h"

// The fields of a gesture file as the tests write them, byte by byte.
struct GestureFileSpec {
    std::string version = "0101";
    std::string name = "Wave";
    uint8_t reserved[3] = {7, 8, 9};
    uint8_t flags = 0;
    uint16_t frameWidth = 8;
    uint8_t transparent[3] = {0x10, 0x20, 0x30};
    uint8_t loopStart = 1;
    uint8_t soundFrame = 2;
    uint8_t reservedByte = 0x55;
    Bytes thumbnail;
    Bytes animation;
    Bytes sound;  // written when flags has 8
    // Lengths as written; -1 writes the block's true length.
    int64_t thumbnailLength = -1;
    int64_t animationLength = -1;
    int64_t soundLength = -1;
};

Bytes MakeGestureFile(const GestureFileSpec& spec);
// A GIF from our encoder of a patterned picture.
Bytes MakeTestGif(int width, int height, uint32_t seed);
// A gesture with a 20 x 20 thumbnail and a three-frame animation.
GestureFileSpec MakeTypicalGesture(const std::string& name, uint32_t seed);

// An empty folder under the working directory, made afresh.
std::string MakeEmptyFolder(const std::string& name);

#endif
