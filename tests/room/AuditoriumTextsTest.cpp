// The event texts: what the client sends, and the event start, vote and
// ITEM texts read good and broken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AuditoriumTexts.h"

namespace {

TEST(AuditoriumTextsOut, CommandTexts) {
    // The marker <,> in the message goes out as a plain comma, and the flag adds "-a" before the
    // text.
    EXPECT_EQ("ADD Hall 2 -a one, two", BuildAddText("Hall", 2, true, "one<,> two"));
    EXPECT_EQ("ADD Hall 1 hi", BuildAddText("Hall", 1, false, "hi"));
    // The number of choices comes first, then the choices in the order given, each followed by a
    // blank, so the text ends in one.
    EXPECT_EQ("VOTE v7 2 3 2 ", BuildVoteText("v7", {3, 2}));
    EXPECT_EQ("ANSWER 42,yes", BuildAnswerToService("42", "yes"));
    // Plain commas part the leading fields, and <,> parts the question from its answer.
    EXPECT_EQ("ANSWER Question,ann,why?<,>because", BuildAnswerToAsker("Question", "ann", "why?", "because"));
    EXPECT_EQ("ITEM 3,1,ann,a, b", BuildItemText("3", "1", "ann", "a, b"));
}

// The name runs to the blank, the count to its comma, and then each type name to its own comma.
// What remains is the welcome, without its leading blanks; a final + is taken off and sets
// pictureExpected. The list of names is as long as the count, with empty strings for names not
// found. Seven types are too many and leave the count at 0, as UNKNOWNEVENT does whatever number
// follows it.
TEST(AuditoriumTextsIn, EventStart) {
    struct {
        const char* text;
        const char* name;
        bool noEvent, tooMany;
        int count;
        std::vector<std::string> names;
        const char* welcome;
        bool picture;
    } cases[] = {
        {"START: EVT 3,Question,Comment,Guest, Welcome all+", "EVT", false, false, 3,
         {"Question", "Comment", "Guest"}, "Welcome all", true},
        {"START: EVT 0,  Hello", "EVT", false, false, 0, {}, "Hello", false},
        {"START: UNKNOWNEVENT 2,a,b,", "UNKNOWNEVENT", true, false, 0, {}, "", false},
        {"START: EVT 7,a,b,c,d,e,f,g,", "EVT", false, true, 0, {}, "", false},
        {"START: EVT x,ignored", "EVT", false, false, 0, {}, "ignored", false},
        // A name without its comma stays empty and takes nothing.
        {"START: EVT 2,Ask,Tell", "EVT", false, false, 2, {"Ask", ""}, "Tell", false},
        // Shorter than its fields: nothing past the end, the count 0.
        {"START:", "", false, false, 0, {}, "", false},
        {"START: EVT", "", false, false, 0, {}, "T", false},  // no space: nothing skipped
        {"START: EVT ", "EVT", false, false, 0, {}, "", false},
        {"START: EVT 4", "EVT", false, false, 4, {"", "", "", ""}, "", false},
        {"", "", false, false, 0, {}, "", false},
    };
    for (const auto& c : cases) {
        CEventStart s = ParseEventStart(c.text);
        EXPECT_EQ(c.name, s.name) << c.text;
        EXPECT_EQ(c.noEvent, s.noEvent) << c.text;
        EXPECT_EQ(c.tooMany, s.tooManyTypes) << c.text;
        EXPECT_EQ(c.count, s.typeCount) << c.text;
        EXPECT_EQ(c.names, s.typeNames) << c.text;
        EXPECT_EQ(c.welcome, s.welcome) << c.text;
        EXPECT_EQ(c.picture, s.pictureExpected) << c.text;
    }
}

// After the id and the title come the number of options and the most choices allowed. Each option
// is a label up to a blank and a text up to a comma, and the rest is the prompt. An underscore in
// a label stands for a blank, so "A_1 Pizza" reads as "A 1" and "Pizza".
TEST(AuditoriumTextsIn, VoteGoodAndBroken) {
    CVoteText v;
    ASSERT_TRUE(ParseVoteText("VOTE:  v9 Lunch,3 2 A_1 Pizza,B Soup,C Salad,Pick up to two", &v));
    EXPECT_EQ("v9", v.id);
    EXPECT_EQ("Lunch", v.title);
    EXPECT_EQ(3, v.optionCount);
    EXPECT_EQ(2, v.maxChoices);
    EXPECT_EQ(std::vector<std::string>({"A 1", "B", "C"}), v.labels);
    EXPECT_EQ(std::vector<std::string>({"Pizza", "Soup", "Salad"}), v.options);
    EXPECT_EQ("Pick up to two", v.prompt);

    // Ten options with ten choices are accepted: the choices may equal the options but, as "2 3"
    // below shows, not exceed them.
    std::string ten = "VOTE:  v T,10 10 ";
    for (int i = 0; i < 10; ++i) ten += "L o,";
    ASSERT_TRUE(ParseVoteText(ten + "p", &v));
    EXPECT_EQ(10, v.optionCount);
    EXPECT_EQ(10, v.maxChoices);

    // Labels and option texts may each have 51 characters; with 52 in either one the whole vote is
    // refused.
    std::string long51(51, 'x'), long52(52, 'x');
    EXPECT_TRUE(ParseVoteText("VOTE:  v T,1 1 " + long51 + " " + long51 + ",p", &v));
    const std::string broken[] = {
        "VOTE:  ",
        "VOTE:   v T,1 1 A a,p",          // the id may not be empty
        "VOTE:  v ,1 1 A a,p",            // nor the title
        "VOTE:  v T,0 1 A a,p",           // no options
        "VOTE:  v T,2 3 A a,B b,p",       // more choices than options
        "VOTE:  v T,2 0 A a,B b,p",       // no choice
        "VOTE:  v T,2 1 A a,B b",         // an option without its comma
        "VOTE:  v T,2 1 A a,Bb,",         // a label without its space
        "VOTE:  v T,2",                   // ends in the counts
        "VOTE:  v T,1 1 " + long52 + " a,p",
        "VOTE:  v T,1 1 A " + long52 + ",p",
    };
    // Only the refusal is checked, not what v holds afterwards.
    for (const std::string& text : broken) EXPECT_FALSE(ParseVoteText(text, &v)) << text;
}

// A click on a chosen option takes it out, and a new choice goes to the end. After 1 and 3,
// dropping 1 and adding 2 leaves 3, 2, which is the order sent.
TEST(AuditoriumVote, ChoicesKeepTheirOrderAndTheLimit) {
    CVoteChoices two(2);
    EXPECT_FALSE(two.CanVote());
    EXPECT_TRUE(two.Click(1));
    EXPECT_TRUE(two.Click(3));
    EXPECT_FALSE(two.Click(2));  // a third choice: message 298
    EXPECT_FALSE(two.IsChosen(2));
    EXPECT_TRUE(two.Click(1));   // unchecked
    EXPECT_TRUE(two.Click(2));
    ASSERT_TRUE(two.CanVote());
    EXPECT_EQ("VOTE v 2 3 2 ", BuildVoteText("v", two.Chosen()));

    // With a limit of one, a new click replaces the choice instead of being refused, and clicking
    // the chosen option again keeps it, unlike with a limit of two.
    CVoteChoices one(1);
    one.Click(2);
    one.Click(3);
    one.Click(3);
    EXPECT_EQ(std::vector<int>({3}), one.Chosen());
}

TEST(AuditoriumTextsIn, ItemAndPrompt) {
    CItemText item;
    // Only the first three commas part fields, so the message keeps its own. A text with fewer
    // commas is refused.
    ASSERT_TRUE(ParseItemText("ITEM 3,42,ann,why, and how?", &item));
    EXPECT_EQ("3|42|ann|why, and how?", item.type + "|" + item.id + "|" + item.sender + "|" + item.message);
    EXPECT_FALSE(ParseItemText("ITEM 3,42 ann", &item));
    EXPECT_FALSE(ParseItemText("ITE", &item));

    // The blanks around the names belong to lead and end. Names are joined by commas, with "or"
    // before the last, and a single name stands alone.
    const std::string lead = "Type your ", end = " here, then click.";
    EXPECT_EQ("Type your Question here, then click.", BuildParticipatePrompt(lead, {"Question"}, end));
    EXPECT_EQ("Type your A or B here, then click.", BuildParticipatePrompt(lead, {"A", "B"}, end));
    EXPECT_EQ("Type your Question, Comment or Guest here, then click.",
              BuildParticipatePrompt(lead, {"Question", "Comment", "Guest"}, end));

    // The accented byte, tab, line break and 0x7f are dropped without a replacement, so the one
    // blank left is the text's own. The result is cut at 500 characters.
    EXPECT_EQ("Caf ok", WelcomeDisplayText("Caf\xe9\t \r\nok\x7f"));
    EXPECT_EQ(500u, WelcomeDisplayText(std::string(800, 'a')).size());
}

}  // namespace
