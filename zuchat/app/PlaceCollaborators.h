#ifndef ZUCHAT_PLACE_COLLABORATORS_H
#define ZUCHAT_PLACE_COLLABORATORS_H

// The parts of the client that the place, its people and its groups report
// to but that other parts of the program provide.
#include "BrowserInfoClient.h"
#include "GameAutomation.h"
#include "ImRegistry.h"
#include "InterfaceManager.h"
#include "OutsideLinks.h"
#include "PersonTable.h"
#include "TipManager.h"
#include "ZuObject.h"

#endif
