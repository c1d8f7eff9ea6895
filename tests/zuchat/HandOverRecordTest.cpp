// The record a second start hands its command line over in, as the running
// copy reads it, and the running copy taking each start's record once.
#include <gtest/gtest.h>

#include <string>

#include "AfxPostQueue.h"
#include "HandOverRecord.h"
#include "ProgramRecordIntake.h"

namespace {

HandOverRecord Read(const std::string& bytes, bool* ok = nullptr) {
    HandOverRecord record;
    record.commandLine = "left over";
    record.mark = "left over";
    const bool read = ReadHandOverRecord(bytes.data(), bytes.size(), &record);
    if (ok) *ok = read;
    return record;
}

TEST(HandOverRecord, CarriesTheCommandLineAndTheStartsMark) {
    const std::string mark = HandOverStartMark(0xffffffffUL, 0xffffffffffffffffULL);
    const std::string bytes = HandOverRecordBytes("Place=http://x/room Name=bob", mark);
    // A reader that stops at the first zero sees the command line alone.
    EXPECT_EQ(std::string(bytes.c_str()), "Place=http://x/room Name=bob");
    HandOverRecord record = Read(bytes);
    EXPECT_EQ(record.commandLine, "Place=http://x/room Name=bob");
    EXPECT_EQ(record.mark, mark);
    // Each start its own mark.
    EXPECT_NE(HandOverStartMark(12, 5), HandOverStartMark(12, 6));
    EXPECT_NE(HandOverStartMark(12, 5), HandOverStartMark(13, 5));
    // Not a mark: the record goes without one.
    EXPECT_EQ(HandOverRecordBytes("a", "start-XY"), std::string("a", 2));
}

TEST(HandOverRecord, OtherSendersRecordsAreTakenWithoutAMark) {
    const std::string mark = HandOverStartMark(0x1a2b, 0x1d8f00aa);
    struct Case {
        const char* what;
        std::string bytes;
        std::string commandLine, mark;
    } cases[] = {
        {"no zero at all", "Place=x", "Place=x", ""},
        {"the text and its zero", std::string("Place=x\0", 8), "Place=x", ""},
        {"a mark without its zero", std::string("Place=x\0", 8) + mark, "Place=x", mark},
        {"bytes after the mark", std::string("Place=x\0", 8) + mark + std::string("\0junk", 5), "Place=x", mark},
        {"upper-case digits", std::string("P\0start-1A-2\0", 13), "P", ""},
        {"the prefix alone", std::string("P\0start-\0", 9), "P", ""},
        {"another word", std::string("P\0stop-1-2\0", 11), "P", ""},
        {"a mark too long", std::string("P\0", 2) + "start-" + std::string(35, '1'), "P", ""},
        {"a mark at its longest", std::string("P\0", 2) + "start-" + std::string(34, '1'), "P",
         "start-" + std::string(34, '1')},
        {"an empty record", "", "", ""},
        {"a zero first", std::string("\0", 1) + mark, "", mark},
    };
    for (const Case& c : cases) {
        bool ok = false;
        HandOverRecord record = Read(c.bytes, &ok);
        EXPECT_TRUE(ok) << c.what;
        EXPECT_EQ(record.commandLine, c.commandLine) << c.what;
        EXPECT_EQ(record.mark, c.mark) << c.what;
    }
}

TEST(HandOverRecord, RefusesARecordNoStartCouldSend) {
    bool ok = true;
    std::string longest(kHandOverRecordLimit, 'a');
    EXPECT_EQ(Read(longest, &ok).commandLine.size(), size_t(kHandOverRecordLimit));
    EXPECT_TRUE(ok);
    HandOverRecord record = Read(longest + "a", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(record.commandLine, "");
    EXPECT_EQ(record.mark, "");
    // A record the system hands without its bytes.
    EXPECT_TRUE(ReadHandOverRecord(nullptr, 0, &record));
    EXPECT_EQ(record.commandLine, "");
}

TEST(RecordText, IsTheTextToTheFirstZeroOfARecordNoLongerThanAHandOver) {
    struct Case {
        const char* what;
        std::string bytes;
        bool read;
        std::string text;
    } cases[] = {
        {"a text and its zero", std::string("Room\0", 5), true, "Room"},
        {"a text without one", "Room", true, "Room"},
        {"bytes after the zero", std::string("Room\0more", 9), true, "Room"},
        {"nothing", "", true, ""},
        {"as long as a hand-over", std::string(kHandOverRecordLimit, 'a'), true, std::string(kHandOverRecordLimit, 'a')},
        {"longer", std::string(kHandOverRecordLimit + 1, 'a'), false, ""},
        {"longer, with an early zero", std::string("a\0", 2) + std::string(kHandOverRecordLimit, 'a'), false, ""},
    };
    for (const Case& c : cases) {
        std::string text = "left over";
        EXPECT_EQ(ReadRecordText(c.bytes.data(), c.bytes.size(), &text), c.read) << c.what;
        EXPECT_EQ(text, c.text) << c.what;
    }
    std::string text = "left over";
    EXPECT_TRUE(ReadRecordText(nullptr, 0, &text));
    EXPECT_EQ(text, "");
}

// Kept for its turn unless a record of that start was kept before.
bool TakeOnce(CHandOversTaken& taken, const std::string& mark) {
    if (taken.WasKept(mark)) return false;
    taken.Note(mark);
    return true;
}

TEST(HandOversTaken, EachStartsRecordOnce) {
    CHandOversTaken taken;
    const std::string first = HandOverStartMark(7, 100), second = HandOverStartMark(8, 100);
    EXPECT_TRUE(TakeOnce(taken, first));
    EXPECT_FALSE(TakeOnce(taken, first));
    EXPECT_TRUE(TakeOnce(taken, second));
    EXPECT_FALSE(TakeOnce(taken, first));
    EXPECT_FALSE(TakeOnce(taken, second));
    // A record without a mark cannot be told from another: each is taken.
    EXPECT_TRUE(TakeOnce(taken, ""));
    EXPECT_TRUE(TakeOnce(taken, ""));
}

TEST(HandOversTaken, KeepsTheLatestMarksOnly) {
    CHandOversTaken taken;
    const std::string oldest = HandOverStartMark(1, 1);
    EXPECT_TRUE(TakeOnce(taken, oldest));
    for (unsigned long start = 2; start <= 64; ++start) EXPECT_TRUE(TakeOnce(taken, HandOverStartMark(start, 1)));
    EXPECT_FALSE(TakeOnce(taken, oldest));
    EXPECT_TRUE(TakeOnce(taken, HandOverStartMark(65, 1)));
    // Sixty-five starts later the oldest is forgotten; the latest are not.
    EXPECT_TRUE(TakeOnce(taken, oldest));
    EXPECT_FALSE(TakeOnce(taken, HandOverStartMark(65, 1)));
}

TEST(ProgramRecordIntake, ARecordDroppedAtTheBoundIsRefusedAndItsResendIsKept) {
    CHandOversTaken taken;
    CAfxPostQueue<std::string, 2> queue;
    bool post = false;
    // Another program's requests fill the queue before the window's turn.
    EXPECT_EQ(TakeProgramRecord(taken, "", queue, std::string("r1"), &post), RecordIntake::Kept);
    EXPECT_TRUE(post);
    queue.Posted(true);
    EXPECT_EQ(TakeProgramRecord(taken, "", queue, std::string("r2"), &post), RecordIntake::Kept);
    EXPECT_FALSE(post);
    // A second start's record past the bound is not kept, and its sender is
    // told so; the drop is counted for the window.
    const std::string start = HandOverStartMark(9, 5);
    EXPECT_EQ(TakeProgramRecord(taken, start, queue, std::string("Place=http://x/"), &post), RecordIntake::Refused);
    EXPECT_FALSE(post);
    EXPECT_EQ(queue.TakeDropped(), 1u);
    // Once the queue has room the start sends again: carried out, not
    // answered as a repeat.
    queue.Delivered();
    std::string item;
    ASSERT_TRUE(queue.Take(&item));
    EXPECT_EQ(TakeProgramRecord(taken, start, queue, std::string("Place=http://x/"), &post), RecordIntake::Kept);
    EXPECT_TRUE(post);
    // A third send of that start (its answer came late) is the repeat.
    EXPECT_EQ(TakeProgramRecord(taken, start, queue, std::string("Place=http://x/"), &post), RecordIntake::Repeated);
    ASSERT_TRUE(queue.Take(&item));
    ASSERT_TRUE(queue.Take(&item));
    EXPECT_EQ(item, "Place=http://x/");
    EXPECT_FALSE(queue.Take(&item));
}

}  // namespace
