#ifndef ZUCHAT_GESTURE_SOUND_H
#define ZUCHAT_GESTURE_SOUND_H

// The player of gesture sounds: one WAV file image in memory at a time,
// played asynchronously. A seam, so tests (and machines without a sound
// device) can see what was asked without hearing it.
#include <cstddef>
#include <cstdint>

class CGestureSoundPlayer {
public:
    // Plays the bytes (a whole WAV file) asynchronously; they stay valid
    // until Stop or the next Play. Callers stop what plays first.
    virtual void Play(const std::uint8_t* wav, std::size_t size) = 0;
    virtual void Stop() = 0;

protected:
    ~CGestureSoundPlayer() = default;
};

// The system's player (sndPlaySound from memory) unless another was set.
CGestureSoundPlayer* GestureSoundPlayer();
// null restores the system's player.
void SetGestureSoundPlayer(CGestureSoundPlayer* player);

#endif
