/*
 * Copies the attributes it recognises into the config's plain fields, one case per id. Nothing is
 * reset beforehand, so a field whose id is missing from the list keeps the value an earlier call
 * left in it.
 */
#include "CommunityConfig.h"

#include <cctype>

#include "ZuAttributeList.h"
#include "ZuNamedAttribute.h"

void CCommunityConfig::Apply(const ZuAttributeList& attributes) {
    attributes.ForEach([this](const ZuNamedAttribute& each) {
        const ZuNamedAttribute* attribute = &each;
        const std::string& text = attribute->GetText();
        switch (attribute->GetId()) {
        case 1000: communityName = text; break;
        // This also sets the current directory page to page 1; the attributes for pages 2 and 3
        // leave it alone.
        case 1002: directoryPage1 = text; currentDirectoryPage = text; break;
        case 1004: helpPage = text; break;
        case 1005: releaseNotesPage = text; break;
        case 1006: homePage = text; break;
        case 1009: signOnPage = text; break;
        case 1011: directoryPage2 = text; break;
        case 1012: directoryPage3 = text; break;
        case 1013:
            hasWordFilter = true;
            filterWordList = text;
            break;
        case 1019: realNameMode = (int)attribute->GetNumber(); break;
        case 1020: page32877 = text; break;
        case 1021: communityCenterPage = text; break;
        // Only the low 16 bits are kept: 0x10002 gives start mode 2.
        case 1022: startMode = (int)(attribute->GetNumber() & 0xFFFF); break;
        case 1024: hasPartnerLinks = true; partnerLinks = text; break;
        default: break;
        }
    });
}
