// The people list's OLE drop target under Wine, fed real clipboard data
// objects as another program's drag hands them over: the member name after
// the first "to:" becomes a person in the current row's group; a text
// without "to:", an empty or over-long name, a data object without text
// and Ctrl+Shift add nothing. Files dragged from the shell are taken and
// only their first name read.
#include <windows.h>

#include <gtest/gtest.h>
#include <ole2.h>

#include <cstring>
#include <string>
#include <vector>

#include "Afx.h"
#include "OleFileDrag.h"
#include "PeoplePanelFixture.h"

namespace {

std::vector<std::string> g_boxes;
int Answer(HWND, const char*, const char* text, UINT) {
    g_boxes.push_back(text);
    return IDOK;
}

// A data object offering these bytes in the given clipboard format, as OLE
// hands the clipboard to a drop target.
IDataObject* Offered(UINT format, const std::string& bytes) {
    if (!::OpenClipboard(nullptr)) return nullptr;
    ::EmptyClipboard();
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
    char* copy = static_cast<char*>(::GlobalLock(memory));
    std::memcpy(copy, bytes.c_str(), bytes.size() + 1);
    ::GlobalUnlock(memory);
    ::SetClipboardData(format, memory);
    ::CloseClipboard();
    IDataObject* data = nullptr;
    if (FAILED(::OleGetClipboard(&data))) return nullptr;
    return data;
}

class ListDrop : public PeoplePanelTest<> {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
        g_boxes.clear();
        AnswerBoxesWith(Answer);
        ASSERT_NO_FATAL_FAILURE(ReadList("0\n[List]\nG Work O\nB Ben ben\nG Home O\nB Dot dot\n"));
        ASSERT_NO_FATAL_FAILURE(OpenPanel("drop parent"));
    }
    void TearDown() override {
        PeoplePanelTest::TearDown();
        ::OleUninitialize();
    }
    // The members of a group in order, comma separated.
    std::string Members(int group) {
        std::string text;
        CBuddyNode* node = list_.GetRoot()->ChildAt(std::size_t(group));
        for (std::size_t i = 0; i < node->ChildCount(); ++i)
            text += (i ? "," : "") + node->ChildAt(i)->GetMemberName();
        return text;
    }
};

TEST_F(ListDrop, TheNameAfterToBecomesAPersonInTheCurrentGroup) {
    IDropTarget* target = panel_.View().GetDropTarget();
    ASSERT_NE(nullptr, target) << "registered with OLE when the view was made";
    Select("Dot");
    const UINT otherFormat = ::RegisterClipboardFormatA("Pingwell test bytes");
    struct Case {
        UINT format;
        std::string text;
        DWORD keys;
        DWORD effect;  // what the drag is told over the list
        const char* home;  // Home's members after the drop
    } cases[] = {
        // Cut at the first white space after "to:"; the rest of the text,
        // further lines included, is no part of the name.
        {CF_TEXT, "write to:zed please\r\nto:second", 0, DROPEFFECT_MOVE, "dot,zed"},
        {CF_TEXT, "to:yan", MK_CONTROL, DROPEFFECT_COPY, "dot,zed,yan"},
        {CF_TEXT, "to:xia", MK_CONTROL | MK_SHIFT, DROPEFFECT_NONE, "dot,zed,yan"},
        {CF_TEXT, "no address here", 0, DROPEFFECT_MOVE, "dot,zed,yan"},
        {CF_TEXT, "to: wes", 0, DROPEFFECT_MOVE, "dot,zed,yan"},
        {CF_TEXT, "to:" + std::string(65, 'v'), 0, DROPEFFECT_MOVE, "dot,zed,yan"},
        {otherFormat, "to:uma", 0, DROPEFFECT_NONE, "dot,zed,yan"},
    };
    for (const Case& c : cases) {
        IDataObject* data = Offered(c.format, c.text);
        ASSERT_NE(nullptr, data) << c.text;
        POINTL point = {20, 20};
        DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        target->DragEnter(data, c.keys, point, &effect);
        EXPECT_EQ(c.effect, effect) << c.text;
        effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        target->DragOver(c.keys, point, &effect);
        EXPECT_EQ(c.effect, effect) << c.text;
        effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
        target->Drop(data, c.keys, point, &effect);
        data->Release();
        EXPECT_EQ(c.home, Members(1)) << c.text;
    }
    EXPECT_EQ("ben", Members(0));
    // The newest person is the current row, named as dropped.
    ASSERT_NE(nullptr, panel_.View().GetCurrentNode());
    EXPECT_EQ("yan", panel_.View().GetCurrentNode()->GetDisplayName());
    EXPECT_TRUE(g_boxes.empty());

    // With a group current the person goes into that group; a member it
    // holds already is refused with the list's text.
    Select("Work");
    for (const char* text : {"to:zed", "to:ben"}) {
        IDataObject* data = Offered(CF_TEXT, text);
        ASSERT_NE(nullptr, data);
        DWORD effect = DROPEFFECT_MOVE;
        POINTL point = {20, 20};
        target->DragEnter(data, 0, point, &effect);
        target->Drop(data, 0, point, &effect);
        data->Release();
    }
    EXPECT_EQ("ben,zed", Members(0));
    ASSERT_EQ(1u, g_boxes.size());
    EXPECT_EQ("This group already contains a member with this name", g_boxes[0]);
}

TEST_F(ListDrop, FilesDraggedOntoTheListAreTakenAndChangeNothing) {
    // A real drag, as from the shell: through OLE to the list's middle.
    RECT rect;
    ::GetWindowRect(panel_.View().m_hWnd, &rect);
    const POINT middle = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    EXPECT_EQ(DWORD(DROPEFFECT_COPY), ole_drag::DragFilesTo(middle, {"C:\\shared\\report.txt"}));
    EXPECT_EQ("ben", Members(0));
    EXPECT_EQ("dot", Members(1));
    EXPECT_TRUE(g_boxes.empty());
}

}  // namespace
