#!/usr/bin/python3
"""Whole-program test of a seat row the community makes 65,535 seats wide:
the real zuchat.exe under Wine sits in it, and the docked row shows a
bounded number of empty seats (each is a window), not one per seat.

    seat_row_test.py --build WIN32_TREE [--case NAME]...
"""
import sys

import harness
from harness import Run, wait_value
from auditorium_test import HALL, empty_seats

# The docked row's bound on the seats it shows (kMaxDockedRowSeats).
SHOWN = 128


def case_wide_row(h):
    run = Run(h, "wide_row", harness.settings())
    try:
        s = run.server
        s("place %s auditorium" % HALL)
        s("seatrows %s 1 65535 Wide" % HALL)
        run.start("Place=" + HALL)
        run.require(run.expect_server(r"Tester entered %s" % HALL, seconds=60), "zuchat did not enter the hall")
        s("into Tester Wide 1")
        # The user sits in seat 1: the rest of the bounded row is empty.
        shown = wait_value(lambda: len(empty_seats(run)), lambda n: n == SHOWN - 1, 60)
        run.check(shown == SHOWN - 1, "the docked row shows %d empty seats" % len(empty_seats(run)))
        run.alive()
        run.screenshot("wide-seat-row.png")
        run.finish()
    finally:
        run.stop()


CASES = [("wide_row", case_wide_row)]

if __name__ == "__main__":
    sys.exit(harness.main(__doc__, CASES))
