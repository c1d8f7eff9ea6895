#ifndef TESTS_PINGWELL_PEOPLE_PANEL_FIXTURE_H
#define TESTS_PINGWELL_PEOPLE_PANEL_FIXTURE_H

// The people panel as a child of a visible top-level window over a buddy
// list of the test's own text, with message boxes answered by the test.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "Afx.h"
#include "BuddyNode.h"
#include "MemoryList.h"
#include "PeoplePanel.h"

template <class List = MemoryList>
class PeoplePanelTest : public testing::Test {
protected:
    // Message boxes go to `answer` until the test ends.
    void AnswerBoxesWith(AfxMessageBoxHandler answer) { old_ = AfxSetMessageBoxHandler(answer); }
    void ReadList(const char* text) { ASSERT_EQ(BuddyFileOk, list_.ReadText(text)); }
    // Shows the panel over the list, filled, in a parent of that caption.
    void OpenPanel(const char* caption) {
        ASSERT_TRUE(parent_.CreateEx(0, AfxRegisterWndClass(0), caption, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 250,
                                     400, nullptr, nullptr));
        ASSERT_EQ(1, panel_.Create(parent_.GetSafeHwnd()));
        panel_.MoveWindow(0, 0, 240, 380);
        panel_.Refresh(1, 0);
    }
    void TearDown() override {
        panel_.Close();
        parent_.DestroyWindow();
        AfxSetMessageBoxHandler(old_);
    }

    // The panel's row showing that name, or -1.
    int Row(const std::string& display) {
        for (int i = 0; i < panel_.View().Rows().GetCount(); ++i)
            if (panel_.View().GetNode(i)->GetDisplayName() == display) return i;
        return -1;
    }
    void Select(const std::string& display) { panel_.View().RowWindow().SelectItem(Row(display), 1); }

    AfxMessageBoxHandler old_ = nullptr;
    CWnd parent_;
    List list_;
    CBuddyPanel panel_{&list_, nullptr};
};

#endif
