/*
 * Answers OK without showing anything, so host runs never block.
 */
#include <string>

#include "PwMessageBox.h"

int PwShowPlatformBox(const std::string&, const std::string&) { return PwIdOk; }
