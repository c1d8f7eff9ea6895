#ifndef PINGWELL_BUDDY_TEST_SUPPORT_H
#define PINGWELL_BUDDY_TEST_SUPPORT_H

// What the people-list tests share: an adapter that records what would go
// to the server, a list over real files in a temporary folder whose file
// dialog answers with a chosen path, and recorded message boxes.
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BuddyList.h"
#include "ProtocolAdapter.h"
#include "PwMessageBox.h"
#include "Settings.h"
#include "TextFile.h"

struct SentService {
    std::uint32_t channel;
    std::uint16_t type;
    std::string text;
    std::string body;
    std::uint32_t reference;
};

struct SentData {
    std::uint32_t target;
    std::uint16_t requestNumber;
    std::string text;
    std::string body;
};

class RecordingAdapter : public CProtocolAdapter {
public:
    std::vector<SentService> services;
    std::vector<SentData> data;
    std::vector<std::string> locates;
    int sendResult = 0;
    std::uint32_t ownId = 1000;
    std::string ownText = "tester";
    // Service type -> channel the look-up finds (0: not offered).
    std::uint32_t channels[400] = {};

    int Send(std::uint32_t channel, std::uint16_t type, const std::string& text, const unsigned char* body,
             std::uint32_t length, std::uint32_t reference) override {
        services.push_back({channel, type, text, body ? std::string(reinterpret_cast<const char*>(body), length) : "",
                            reference});
        return sendResult;
    }
    int Request(std::uint32_t* channel, std::uint16_t* type, std::uint32_t* value) override {
        *value = 0;
        *channel = *type < 400 ? channels[*type] : 0;
        return *channel ? 0 : 703;
    }
    int SendData(std::uint32_t target, std::uint16_t requestNumber, const std::string& text,
                 const unsigned char* body, std::uint32_t length) override {
        data.push_back({target, requestNumber, text,
                        body ? std::string(reinterpret_cast<const char*>(body), length) : ""});
        return sendResult;
    }
    int Locate(std::uint32_t count, const std::string& name, int flag1, int flag2,
               std::uint32_t requestValue) override {
        locates.push_back(name + " " + std::to_string(count) + " " + std::to_string(flag1) + " " +
                          std::to_string(flag2) + " " + std::to_string(requestValue));
        return 0;
    }
    std::vector<std::string> proxies;
    int UseDirect() override {
        proxies.push_back("direct");
        return 0;
    }
    int UseSocks4(const std::string& host, std::uint16_t port, const std::string& user) override {
        proxies.push_back("socks4 " + host + ":" + std::to_string(port) + " " + user);
        return 0;
    }
    int UseSocks5(const std::string& host, std::uint16_t port, int authenticate, const std::string& user,
                  const std::string& password, std::uint16_t resolution) override {
        proxies.push_back("socks5 " + host + ":" + std::to_string(port) + " " + std::to_string(authenticate) + " " +
                          user + " " + password + " " + std::to_string(resolution));
        return 0;
    }
    int UseHttps(const std::string& host, std::uint16_t port) override {
        proxies.push_back("https " + host + ":" + std::to_string(port));
        return 0;
    }
    int UseDirectPort(std::uint16_t port) override {
        proxies.push_back("port " + std::to_string(port));
        return 0;
    }
    std::uint32_t GetOwnId() const override { return ownId; }
    std::string GetObjectText(std::uint32_t) const override { return ownText; }

    // The 327 requests' types in order, e.g. "SA".
    std::string BuddyTypes() const {
        std::string types;
        for (const SentService& s : services)
            if (s.channel == 327) types += char(s.type);
        return types;
    }
};

// A text file whose file dialog answers with the path the test chose.
class ChosenTextFile : public CTextFile {
public:
    explicit ChosenTextFile(std::string* choice) : choice_(choice) {}
    int ChooseFile(int, std::string* path) override {
        *path = *choice_;
        return path->empty() ? 0 : 1;
    }

private:
    std::string* choice_;
};

class TestList : public CBuddyList {
public:
    // Settings kept in memory, unless the test gives settings of its own
    // (a CIniSettings keeps them in files).
    explicit TestList(const std::string& folder, CSettings* settings = nullptr)
        : CBuddyList(settings ? settings : new CSettings) {
        GetSettings()->SetMainFile(folder + "/pingwell.ini");
    }
    CTextFile* CreateTextFile() override { return new ChosenTextFile(&choice); }
    int RunImportDialog() override { return importAnswer; }
    void OnServerPassword(const std::string& text) override { serverPasswords.push_back(text); }
    std::string choice;
    std::vector<std::string> serverPasswords;
    int importAnswer = 1;
};

// Message boxes the code under test showed, answered OK.
std::vector<std::string>& Boxes();
void RecordBoxes();

std::string MakeTempFolder();
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);

// The list's groups and persons as "Group[member=Display*,...]" lines
// (* marks online), one group per line.
std::string DescribeTree(const CBuddyList& list);
// Bytes of a 327 reply body.
std::string Bytes(std::initializer_list<int> bytes);

#endif
