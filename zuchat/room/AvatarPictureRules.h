#ifndef ZUCHAT_AVATAR_PICTURE_RULES_H
#define ZUCHAT_AVATAR_PICTURE_RULES_H

// Which picture an avatar window paints, how attribute 30 mirrors it and
// which mood attribute 31 names. Attribute texts come from other members,
// so every reading here accepts any text.
#include <string>

enum {
    kPictureMoodAngry = 480,
    kPictureMoodNormal = 481,
    kPictureMoodSad = 482,
    kPictureMoodHappy = 483,
    kPictureNotLoaded = 484,   // pictures are not fetched automatically
    kPictureLoading = 486,     // fetched automatically, on its way
    kPictureCover = 487,
    kPictureBusSmall = 265,
    kPictureBus = 264,
    kPictureGame = 318,
};

struct Mirroring {
    bool horizontal = false;
    bool vertical = false;
};

// Attribute 30: two characters 'Y' or 'N'; missing or shorter than 2
// means "NN".
Mirroring ParseMirroring(const std::string* attribute30);
// The attribute after toggling axis 0 (horizontal) or 1 (vertical); any
// other axis leaves it as read.
std::string ToggleMirroring(const std::string* attribute30, int axis);

// Attribute 31: 480 to 483, anything else 481.
int MoodPictureFromAttribute(const std::string* attribute31);
// The "Sel" setting: 2 Happy, 3 Angry, 4 Sad, anything else Normal.
int MoodPictureForMood(int mood);

// What another person's window shows.
struct PresencePictureInput {
    bool offersData = false;      // the person offers a picture
    bool arrived = false;         // and it is here
    bool decodes = false;         // and it decodes to a picture
    bool ignored = false;
    bool imagesAutoLoad = true;
    const std::string* attribute30 = nullptr;
    const std::string* attribute31 = nullptr;
};

struct PictureChoice {
    bool useArrived = false;  // the person's own picture, else resource
    int resource = 0;         // picture of the resource library
    Mirroring mirror;
};

PictureChoice ChoosePresencePicture(const PresencePictureInput& in);
// The local user's own window.
PictureChoice ChooseMyselfPicture(bool arrived, int moodSetting, const std::string* attribute30);
int TourBusPicture(int capacity);

#endif
