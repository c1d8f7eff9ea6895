#ifndef PINGWELL_CHAT_CLIENT_LAUNCH_H
#define PINGWELL_CHAT_CLIENT_LAUNCH_H

// Reaching the chat client: its registered program path, starting it, and
// sending a running one (main window class "ZuFrame") into a place.
#include <windows.h>

#include <string>

// The registered program path without quotes, or an empty text.
std::string GetChatClientPath();
// Starts the chat client without arguments (owner: the window); the
// not-installed message when none is registered.
void LaunchChatClient(HWND owner);
// Sends the running chat client (if any) into the member's room, or
// starts it there; 1 when a chat client was reached or started.
int GoToRoom(HWND sender, int rep, const std::string& room);
void ShowNotInstalled();

#endif
