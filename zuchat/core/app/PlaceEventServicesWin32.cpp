/*
 * Defines the place's event service calls and its refused-message report with empty bodies: they
 * return at once and change nothing, and GetCurrentEventText gives an empty string.
 */
#include "ClientPlace.h"

void CPlace::LookUpEventServices() {}

void CPlace::CloseEventWindows() {}

std::string CPlace::GetCurrentEventText() const { return std::string(); }

void CPlace::OnServiceAdded(const ZuServiceRecord& service) {}

void CPlace::OnServiceRemoved(const ZuServiceRecord& service) {}

void CPlace::OnServiceMessage(std::uint32_t requestNumber, const ZuServiceRecord& service, std::uint16_t code,
                              const std::string& text, const TmyOctets& data) {}

void CPlace::OnMemberMessageRefused(std::uint32_t requestNumber, std::uint32_t memberId, int code) {}
