#ifndef ZUCHAT_CHAT_LINE_GESTURE_H
#define ZUCHAT_CHAT_LINE_GESTURE_H

// The gesture a chat line carries. A line's data of kind 1 names a gesture;
// each receiver looks the name up among its own gesture files (through the
// people frame's gallery) and plays what it finds in the speaker's balloon,
// and the line in the chat tab ends with the gesture's caption suffix.
// Used by the groups' and the place's chat line handling.
#include <memory>
#include <string>

#include "Gesture.h"
#include "TmyOctets.h"

class CChatLineGesture {
public:
    CChatLineGesture() = default;
    CChatLineGesture(const CChatLineGesture&) = delete;
    CChatLineGesture& operator=(const CChatLineGesture&) = delete;

    // Loads the gesture the line's data names: the animation, and the sound
    // too when gesture sounds are on. False (and nothing held) when the data
    // names no gesture, no gesture file has that name, or the file does not
    // load.
    bool Load(const TmyOctets& data);

    // The loaded gesture, for the balloon; null when none.
    CGesture* Get() const { return m_gesture.get(); }
    // Hands the gesture to whoever keeps playing it after the call.
    CGesture* Release() { return m_gesture.release(); }
    // " (name)" of the loaded gesture, empty when none: appended to the
    // line in the chat tab.
    const std::string& GetCaptionSuffix() const { return m_captionSuffix; }

private:
    std::unique_ptr<CGesture> m_gesture;
    std::string m_captionSuffix;
};

#endif
