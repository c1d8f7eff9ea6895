/*
 * Turns a member's attributes and picture state into a PictureChoice: the arrived picture or a
 * resource number, with its mirroring. The functions keep no state, so the same input gives the
 * same choice.
 */
#include "AvatarPictureRules.h"

#include "RoomGeometry.h"

Mirroring ParseMirroring(const std::string* attribute30) {
    Mirroring m;
    // Only a capital 'Y' mirrors: "YN" flips horizontally, "yy" not at all.
    if (!attribute30 || attribute30->size() < 2) return m;
    m.horizontal = (*attribute30)[0] == 'Y';
    m.vertical = (*attribute30)[1] == 'Y';
    return m;
}

std::string ToggleMirroring(const std::string* attribute30, int axis) {
    // Characters after the second survive; "YN" toggled on axis 1 gives "YY".
    std::string text = attribute30 && attribute30->size() >= 2 ? *attribute30 : std::string("NN");
    if (axis == 0 || axis == 1) text[axis] = text[axis] == 'Y' ? 'N' : 'Y';
    return text;
}

int MoodPictureFromAttribute(const std::string* attribute31) {
    int value = attribute31 ? ParseDecimal(attribute31->c_str(), 0) : 0;
    return value >= kPictureMoodAngry && value <= kPictureMoodHappy ? value : kPictureMoodNormal;
}

int MoodPictureForMood(int mood) {
    switch (mood) {
    case 2: return kPictureMoodHappy;
    case 3: return kPictureMoodSad;
    case 4: return kPictureMoodAngry;
    default: return kPictureMoodNormal;
    }
}

PictureChoice ChoosePresencePicture(const PresencePictureInput& in) {
    PictureChoice c;
    // Tested before ignoring, so an ignored person's pending picture still shows a placeholder,
    // unmirrored.
    if (in.offersData && !in.arrived) {
        c.resource = in.imagesAutoLoad ? kPictureLoading : kPictureNotLoaded;
        return c;
    }
    if (in.offersData && in.arrived && in.decodes && !in.ignored) {
        c.useArrived = true;
        c.mirror = ParseMirroring(in.attribute30);
        return c;
    }
    if (in.offersData && in.ignored) {
        // An ignored person's own picture is not shown, nor its moods.
        c.resource = kPictureMoodNormal;
        return c;
    }
    // Reached without an offer, or when the arrived picture does not decode; only the former
    // consults attribute 31.
    c.resource = in.offersData ? kPictureMoodNormal : MoodPictureFromAttribute(in.attribute31);
    c.mirror = ParseMirroring(in.attribute30);
    return c;
}

PictureChoice ChooseMyselfPicture(bool arrived, int moodSetting, const std::string* attribute30) {
    PictureChoice c;
    c.useArrived = arrived;
    // With an arrived picture, resource stays 0 and must not be used.
    if (!arrived) c.resource = MoodPictureForMood(moodSetting);
    c.mirror = ParseMirroring(attribute30);
    return c;
}

int TourBusPicture(int capacity) { return capacity == 2 ? kPictureBusSmall : kPictureBus; }
