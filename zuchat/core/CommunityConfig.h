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
    bool hasWordFilter = false;
    std::vector<std::string> filterWords;
    int realNameMode = 0;
    int startMode = 0;

    // Takes every known attribute in list order; later ones of the same id
    // override earlier ones. Unknown ids are ignored.
    void Apply(const ZuAttributeList& attributes);
};

// The words of a comma-separated list, lowered; empty parts are skipped.
std::vector<std::string> SplitFilterWords(const std::string& text);

#endif
