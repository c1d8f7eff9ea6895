#ifndef ZUCHAT_BROWSER_COMMANDS_H
#define ZUCHAT_BROWSER_COMMANDS_H

// The application's commands of the page browser, the favourite places and
// the Quick Directory: Back, Forward, Home, Reload, Stop Loading, Change
// Stage Background, Add to Favorites, Organize Favorites, the favourites
// menu and the Quick Directory. The application routes commands here first.

#include "Afx.h"

class CBrowserCommands : public CCmdTarget {
protected:
    void OnBack();
    void OnUpdateBack(CCmdUI* cmd);
    void OnForward();
    void OnUpdateForward(CCmdUI* cmd);
    void OnHome();
    void OnUpdateStarted(CCmdUI* cmd);
    void OnReload();
    void OnStopLoading();
    void OnUpdateStopLoading(CCmdUI* cmd);
    void OnStageBackground();
    void OnUpdateStageBackground(CCmdUI* cmd);
    void OnAddFavorite();
    void OnUpdateAddFavorite(CCmdUI* cmd);
    void OnOrganizeFavorites();
    void OnQuickDirectory();
    void OnUpdateSignedOn(CCmdUI* cmd);
    void OnFavoritesMenu();
    void OnGoFavorite();

    DECLARE_MESSAGE_MAP()
};

#endif
