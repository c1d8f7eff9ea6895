// The transcript as a real window in a chat pane under Wine: the line
// limit, the view kept while scrolled back, words cut, mouse selection
// copied with Ctrl+C, separators across a resize, and saving.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "ChatWindowsSupport.h"

namespace {

// Drives the transcript through window messages and calls on its window class, then compares what
// the layout, the scroll bar, the clipboard and the saved file say. SetUp makes a room pane for
// each test; T gives its transcript to act on and L the layout behind it to read. Mouse tests turn
// a row and character index into a client point with At and send a press, a move and a release
// with Drag. Key tests hold Ctrl through a CtrlHeld object while the key message is sent.
class TranscriptWindow : public ChatWindowsTest {
protected:
    void SetUp() override {
        ChatWindowsTest::SetUp();
        pane = MakePane(CDetachedChatDlg::KindRoom);
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // with a null pane.
        ASSERT_NE(pane, nullptr);
    }
    CChatTranscript& T() { return pane->GetTranscript(); }
    const CTranscriptLayout& L() { return T().GetLayout(); }
    SCROLLINFO Scroll() {
        SCROLLINFO info{};
        // Windows needs the structure's size filled in before the call, or GetScrollInfo fails.
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        ::GetScrollInfo(T().m_hWnd, SB_VERT, &info);
        return info;
    }
    std::string TopRowText() { return L().ActiveRows()[L().GetTopRow()].text; }
    // Client point of character index of a row in view.
    POINT At(int row, int index) {
        // Row is an index into the cached rows, so the top row is subtracted to get its place on
        // screen. The x is the character's left edge, and the extra pixel in y puts the point
        // inside the row instead of on its upper edge.
        const int m = L().Margin();
        return POINT{m + const_cast<CTranscriptLayout&>(L()).CharX(row, index),
                     m + (row - L().GetTopRow()) * L().RowHeight() + 1};
    }
    void Drag(POINT from, POINT to) {
        // SendMessage returns only after the window has handled the message, so the selection can
        // be read as soon as Drag ends.
        T().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        T().SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        T().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    }

    CChatPane* pane = nullptr;
};

TEST_F(TranscriptWindow, TheLine1001LeavesThe500NewestShownAtTheEnd) {
    ASSERT_TRUE(L().IsLaidOut());
    for (int i = 0; i < 1000; ++i) T().AddLine("amy", ("line " + std::to_string(i)).c_str(), 0);
    T().AddLine("amy", "the newest", 0);
    ASSERT_EQ(L().GetLineCount(), 500u);
    EXPECT_EQ(L().GetLine(0).text, "line 501");
    // The first prefixLength characters are the padded speaker, or the indent on a continuation
    // row; the line's own text follows.
    EXPECT_EQ(L().ActiveRows().back().text.substr(L().ActiveRows().back().prefixLength), "the newest");
    const SCROLLINFO info = Scroll();
    EXPECT_EQ(info.nPos, L().GetScrollMax());
    // Windows lets a bar with a page size above one go no further than nMax - nPage + 1, so
    // reaching nMax also shows that no larger page is set.
    EXPECT_EQ(info.nPos, info.nMax);
}

TEST_F(TranscriptWindow, ANewLineWhileScrolledBackKeepsTheView) {
    for (int i = 0; i < 60; ++i) T().AddLine("amy", ("line " + std::to_string(i)).c_str(), 0);
    T().SendMessage(WM_VSCROLL, SB_PAGEUP, 0);
    T().SendMessage(WM_VSCROLL, SB_LINEUP, 0);
    const std::string top = TopRowText();
    const int position = Scroll().nPos;
    T().AddLine("ben", "while you read", 0);
    EXPECT_EQ(TopRowText(), top);
    EXPECT_EQ(Scroll().nPos, position);
    T().SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    T().AddLine("ben", "at the end", 0);
    EXPECT_EQ(Scroll().nPos, Scroll().nMax);
    EXPECT_EQ(L().ActiveRows().back().text.substr(L().ActiveRows().back().prefixLength), "at the end");
}

TEST_F(TranscriptWindow, AWordWiderThanTheLineIsCut) {
    const std::string word(400, 'w');
    T().AddLine("amy", word.c_str(), 0);
    const auto& rows = L().ActiveRows();
    ASSERT_GE(rows.size(), 2u);
    std::string joined;
    for (const auto& row : rows) joined += row.text.substr(row.prefixLength);
    // Joining the pieces gives the word back only if the cuts neither lose nor repeat a character.
    EXPECT_EQ(joined, word);
    EXPECT_FALSE(rows[1].leadingSpaceDropped);
}

TEST_F(TranscriptWindow, TwoWrappedLinesCopyWithPaddingCrLfNoIndentAndTheDroppedSpace) {
    std::string first, second;
    for (int i = 0; i < 12; ++i) first += "first" + std::to_string(i) + " ";
    for (int i = 0; i < 12; ++i) second += "second" + std::to_string(i) + " ";
    first.pop_back();
    second.pop_back();
    T().AddLine("amy", first.c_str(), 0);
    T().AddLine("ben", second.c_str(), 0);
    const auto& rows = L().ActiveRows();
    ASSERT_GT(rows.size(), 2u);
    // The drag needs both its ends on screen, so all the rows have to fit the view.
    ASSERT_LE((int)rows.size(), L().VisibleRows());
    const int last = (int)rows.size() - 1;
    Drag(At(0, 0), At(last, (int)rows[last].text.size()));
    ASSERT_TRUE(L().HasSelection());
    {
        // The braces end the object's life right after the key message, before the clipboard is
        // read.
        CtrlHeld ctrl;
        T().SendMessage(WM_KEYDOWN, 'C', 1);
    }
    const std::string padAmy = rows[0].text.substr(0, rows[0].prefixLength);
    // Steps over the continuation rows of the first line to the row where the second speaker
    // stands.
    int secondFirst = 1;
    while (!rows[secondFirst].firstRow) ++secondFirst;
    const std::string padBen = rows[secondFirst].text.substr(0, rows[secondFirst].prefixLength);
    EXPECT_EQ(padAmy.substr(0, 3), "amy");
    EXPECT_GT(padAmy.size(), 3u);
    EXPECT_EQ(ClipboardText(), padAmy + first + "\r\n" + padBen + second);
}

// The mouse let go in the empty space under the text ends the selection at
// the last row's end, whether the pointer got there by one move or by way
// of the rows; a release on a row still ends there.
TEST_F(TranscriptWindow, ASelectionReleasedBelowTheLastRowEndsAtTheLastRow) {
    T().AddLine("amy", "first line", 0);
    T().AddLine("ben", "second line", 0);
    T().AddLine("amy", "third line", 0);
    const auto& rows = L().ActiveRows();
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_GT(L().VisibleRows(), 4) << "room under the text";
    const int last = (int)rows.size() - 1;
    Drag(At(0, 0), At(last, (int)rows[last].text.size()));
    const std::string whole = L().GetSelectedText();
    ASSERT_NE(whole.find("third line"), std::string::npos);
    Drag(At(1, 0), At(1, 3));
    const std::string part = L().GetSelectedText();
    ASSERT_EQ(part.size(), 3u);

    CRect client;
    T().GetClientRect(&client);
    // Two rows below the last one leaves a blank row between. The x lies at character 4, inside
    // the last row's text, so a selection ending at the pointer's column would come out shorter
    // than the whole.
    const POINT below = {At(0, 4).x, At(last, 0).y + 2 * L().RowHeight()};
    ASSERT_LT(below.y, client.bottom);
    Drag(At(0, 0), below);
    EXPECT_TRUE(L().HasSelection());
    EXPECT_EQ(L().GetSelectedText(), whole);
    // By way of a row, then down into the empty space.
    T().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(At(0, 0).x, At(0, 0).y));
    T().SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(At(1, 3).x, At(1, 3).y));
    // The end was at character 3 of row 1 after the move before; this move has to carry it on to
    // the last row's end.
    T().SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(below.x, below.y));
    T().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(below.x, below.y));
    EXPECT_EQ(L().GetSelectedText(), whole);
    // From the middle of a row down: from there to the end.
    Drag(At(1, 0), below);
    // Each line here takes a single row, so the row's text, padding included, is found unchanged
    // in the copied whole.
    EXPECT_EQ(L().GetSelectedText(), whole.substr(whole.find(rows[1].text)));
}

TEST_F(TranscriptWindow, CtrlCTakesOnlyACharacterAlreadyQueued) {
    T().AddLine("amy", "copy me", 0);
    Drag(At(0, 0), At(0, (int)L().ActiveRows()[0].text.size()));
    // Nothing queued: the copy returns at once.
    {
        CtrlHeld ctrl;
        T().SendMessage(WM_KEYDOWN, 'C', 1);
    }
    // The typed character is taken out; other messages stay.
    T().PostMessage(WM_CHAR, 3, 1);
    // Posted messages wait in the queue while the sent key message is handled directly, so both
    // are there when the copy runs. The character 3 is what Ctrl+C types, as 9 is for Ctrl+I.
    T().PostMessage(WM_APP + 7, 0, 0);
    {
        CtrlHeld ctrl;
        T().SendMessage(WM_KEYDOWN, 'C', 1);
    }
    MSG msg;
    EXPECT_FALSE(::PeekMessageA(&msg, T().m_hWnd, WM_CHAR, WM_CHAR, PM_REMOVE));
    EXPECT_TRUE(::PeekMessageA(&msg, T().m_hWnd, WM_APP + 7, WM_APP + 7, PM_REMOVE));
    // Ctrl+I asks for an empty instant message, the I typed is taken out.
    T().PostMessage(WM_CHAR, 9, 1);
    {
        CtrlHeld ctrl;
        T().SendMessage(WM_KEYDOWN, 'I', 1);
    }
    EXPECT_EQ(host.emptyIms, 1);
    EXPECT_FALSE(::PeekMessageA(&msg, T().m_hWnd, WM_CHAR, WM_CHAR, PM_REMOVE));
}

TEST_F(TranscriptWindow, SeparatorsAddOnceReplaceAndSurviveAResize) {
    T().AddLine("amy", "hello", 0);
    T().AddSeparator("", TRUE);
    T().AddSeparator("", TRUE);
    auto separators = [&] {
        int n = 0;
        for (const auto& row : L().ActiveRows()) n += row.separator;
        return n;
    };
    EXPECT_EQ(separators(), 1);
    T().ReplaceSeparator("Lobby");
    EXPECT_EQ(separators(), 1);
    EXPECT_NE(L().ActiveRows().back().text.find("Lobby"), std::string::npos);
    RECT smaller = tabs.rect;
    // A narrower pane makes the transcript lay out its rows again, and the separator has to come
    // through with its name.
    smaller.right -= 60;
    pane->MoveToRect(smaller);
    EXPECT_EQ(separators(), 1);
    EXPECT_NE(L().ActiveRows().back().text.find("Lobby"), std::string::npos);
}

TEST_F(TranscriptWindow, SaveWritesSpeakerTabTextCrLfAndNothingWhenEmpty) {
    const std::string path = "transcript_test.txt";
    // A file left by an earlier run would make the check that an empty transcript writes nothing
    // fail.
    std::remove(path.c_str());
    T().Save(path.c_str());
    EXPECT_FALSE(std::ifstream(path).good());
    T().AddLine("amy", "first  line", 0);
    T().AddSeparator("Lobby", TRUE);
    T().AddLine("ben", "second", 0);
    T().Save(path.c_str());
    // Binary mode keeps CR LF as two characters; text mode on Windows would read them as one
    // newline.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "amy\tfirst line\r\nben\tsecond\r\n");
}

TEST_F(TranscriptWindow, MenuCommandsClearAndCopy) {
    T().AddLine("amy", "some words", 0);
    EXPECT_TRUE(T().CanDoEditCommand(ID_EDIT_CLEAR_ALL));
    EXPECT_FALSE(T().CanDoEditCommand(ID_EDIT_COPY));
    // One pixel into the first letter of the speaker: the double click marks the name without the
    // blanks that pad it, and that selection is what enables Copy.
    T().SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(At(0, 0).x + 1, At(0, 0).y));
    EXPECT_TRUE(T().CanDoEditCommand(ID_EDIT_COPY));
    T().SendMessage(WM_COMMAND, ID_EDIT_COPY, 0);
    EXPECT_EQ(ClipboardText(), "amy");
    T().SendMessage(WM_COMMAND, ID_EDIT_CLEAR_ALL, 0);
    EXPECT_FALSE(T().HasLines());
}

}  // namespace
