#ifndef ZUCHAT_GAME_HOST_H
#define ZUCHAT_GAME_HOST_H

// Couples the program's game host to the place: the component's callbacks
// then reach the client place and the DDE interface manager.
class CGameAutomation;
void InstallGameHost(CGameAutomation& game);

#endif
