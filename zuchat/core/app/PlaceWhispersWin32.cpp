/*
 * Whispers and place chat lines end here: both bodies are empty and change nothing.
 */
#include "ClientPlace.h"

void CPlace::whispered(const ZuPersonRecord& sender, const std::string& text, const TmyOctets& data,
                       const std::string& nameText) {}

void CPlace::OnPlaceChatLine(ZuObject* speaker, const std::string& text, const TmyOctets& data) {}
