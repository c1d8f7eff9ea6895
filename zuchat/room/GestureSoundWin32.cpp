/*
 * Plays gesture sounds through the Windows sndPlaySound call, or through a substitute player while
 * one is set.
 */
#include "GestureSound.h"

#include <windows.h>
#include <mmsystem.h>

namespace {

class CSystemSoundPlayer : public CGestureSoundPlayer {
public:
    void Play(const std::uint8_t* wav, std::size_t size) override {
        if (wav && size) ::sndPlaySoundA((LPCSTR)wav, SND_ASYNC | SND_NODEFAULT | SND_MEMORY);
    }
    // A null sound name makes sndPlaySound stop the sound now playing.
    void Stop() override { ::sndPlaySoundA(nullptr, SND_ASYNC); }
};

CSystemSoundPlayer g_system;
CGestureSoundPlayer* g_player = nullptr;

}  // namespace

CGestureSoundPlayer* GestureSoundPlayer() { return g_player ? g_player : &g_system; }

void SetGestureSoundPlayer(CGestureSoundPlayer* player) { g_player = player; }
