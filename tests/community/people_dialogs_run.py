#!/usr/bin/python3
"""The dialog cases of the people pane alone (Locate, the start-up tip,
Room is Full), until the people test runs them with its own.

    people_dialogs_run.py --build WIN32_TREE [--case NAME]...
"""
import sys

import harness
import people_dialog_cases

if __name__ == "__main__":
    sys.exit(harness.main(__doc__, people_dialog_cases.CASES))
