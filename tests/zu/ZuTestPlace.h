/*
 * Supplies person, group and place objects whose event overrides append a line to one shared log,
 * so that a test can check which events fired and in what order. The place holds the log and hands
 * its address to the local person and to each person or group its factories make. The two areas
 * are plain ZuGroup objects, so their own events leave no line. Whether the place is signed on or
 * entered follows from ids alone: nonzero means yes.
 */
#ifndef ZU_TEST_PLACE_H
#define ZU_TEST_PLACE_H

#include <string>
#include <vector>

#include "ZuGroup.h"
#include "ZuPerson.h"
#include "ZuPlace.h"

// A place object as the client place makes it: a local person in the
// outside area, the two areas, and a record of the events that fire.
class TestPerson : public ZuPerson {
public:
    explicit TestPerson(std::vector<std::string>* log = nullptr) : log_(log) {}
    void OnMoved(ZuObject* oldParent, const ZuKey& oldKey, std::uint16_t value) override {
        if (log_) log_->push_back("moved " + GetBodyName());
    }
    void OnGroupCreated(std::uint16_t requestNumber) override {
        if (log_) log_->push_back("group created " + GetBodyName());
    }
    void OnSetDataRefused(int code) override {
        if (log_) log_->push_back("set data refused " + std::to_string(code));
    }

private:
    std::vector<std::string>* log_;
};

class TestGroup : public ZuGroup {
public:
    explicit TestGroup(std::vector<std::string>* log = nullptr) : log_(log) {}
    void OnDissolving() override {
        if (log_) log_->push_back("dissolving " + GetBodyName());
    }

private:
    std::vector<std::string>* log_;
};

class TestPlace : public ZuPlaceObject {
public:
    // The log is declared before myself_, so it is constructed by the time the person receives its
    // address.
    TestPlace() : ZuPlaceObject(new ZuGroup(), new ZuGroup()), myself_(new TestPerson(&log)) {
        myself_->SetType(ZuTypePerson, true);
        GetOutsideArea()->Add(myself_);
    }
    ZuPerson* GetMyself() const override { return myself_; }
    bool IsSignedOn() const override { return myself_->GetId() != 0; }
    bool IsInPlace() const override { return GetId() != 0; }
    ZuPerson* CreatePerson() override { return new TestPerson(&log); }
    ZuGroup* CreateGroup(std::uint32_t type) override { return new TestGroup(&log); }

    std::vector<std::string> log;

private:
    TestPerson* myself_;
};

#endif
