#ifndef ZUCHAT_COMMUNITY_CONFIG_H
#define ZUCHAT_COMMUNITY_CONFIG_H

// The client settings a community server sends with its hello reply: web
// page addresses, the word filter list and display switches.
#include <string>
#include <vector>

class ZuAttributeList;

struct CCommunityConfig {
    std::string communityName;
    std::string directoryPage1, directoryPage2, directoryPage3, currentDirectoryPage;
    std::string helpPage, releaseNotesPage, homePage, signOnPage;
    std::string page32877, communityCenterPage, partnerLinks;
    bool hasPartnerLinks = false;
    // The word filter's comma-separated list (1013), loaded into the
    // application's filter when the attribute came.
    bool hasWordFilter = false;
    std::string filterWordList;
    int realNameMode = 0;
    int startMode = 0;

    // Takes every known attribute in list order; later ones of the same id
    // override earlier ones. Unknown ids are ignored.
    void Apply(const ZuAttributeList& attributes);
};

#endif
