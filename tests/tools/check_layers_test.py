#!/usr/bin/env python3
"""The include-order check on small trees: what it lets through, what it
reports."""
import os
import unittest

from tree_check_case import TreeCheckCase


class CheckLayersTest(TreeCheckCase):
    CHECK = "check_layers.py"

    def setUp(self):
        super().setUp()
        # A header in each of three floors, and one name held by two folders.
        self.write("zuchat/core/Rules.h", "")
        self.write("zuchat/room/Seat.h", '#include "Rules.h"\n')
        self.write("zuchat/app/ZuChatApp.h", "")
        self.write("zuchat/chat/SmallDialogs.h", "")
        self.write("pingwell/shell/frame/SmallDialogs.h", "")

    def test_includes_from_below_and_the_platform_pass(self):
        self.write("zuchat/app/App.cpp", '#include "ZuChatApp.h"\n#include "Seat.h"\n#include <windows.h>\n')
        code, out = self.run_check()
        self.assertEqual(0, code, out)

    def test_an_include_from_above_fails_with_its_place(self):
        self.write("zuchat/room/SeatWin32.cpp", '#include "Seat.h"\n\n#include "ZuChatApp.h"\n')
        code, out = self.run_check()
        self.assertEqual(1, code)
        self.assertIn("zuchat/room/SeatWin32.cpp:3: includes ZuChatApp.h of zuchat/app, which is above zuchat/room", out)

    def test_a_name_of_two_folders_is_judged_in_its_own_program(self):
        # The room may not reach the chat client's small dialogs, and the
        # tracker's same-named header does not excuse it.
        self.write("zuchat/room/Dialogs.cpp", '#include "SmallDialogs.h"\n')
        code, out = self.run_check()
        self.assertEqual(1, code)
        self.assertIn("includes SmallDialogs.h of zuchat/chat", out)
        # The application above the chat folder reaches them.
        os.remove(os.path.join(self.root, "zuchat/room/Dialogs.cpp"))
        self.write("zuchat/app/Main.cpp", '#include "SmallDialogs.h"\n')
        self.assertEqual(0, self.run_check()[0])
        # The tracker's buddy frames lie below its own small dialogs; that the
        # chat client's, which they may reach, share the name does not matter.
        self.write("pingwell/buddies/frame/PeoplePanel.cpp", '#include "SmallDialogs.h"\n')
        code, out = self.run_check()
        self.assertEqual(1, code)
        self.assertIn("includes SmallDialogs.h of pingwell/shell/frame, which is above pingwell/buddies/frame", out)

    def test_tests_are_exempt(self):
        self.write("tests/room/SeatTest.cpp", '#include "ZuChatApp.h"\n')
        self.assertEqual(0, self.run_check()[0])


if __name__ == "__main__":
    unittest.main()
