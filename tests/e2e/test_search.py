"""The search window on a desktop: Ctrl+F brings 搜索试题 up above the main window and active,
typed text lists the hits with their count, and Enter opens the first hit on the main window's
page while the search window stays above it."""

import unittest

import pyatspi

from desktop import DesktopTest, descendants

SEARCH = "搜索试题"
QUERY = "肺炎"  # found many times in the sample bank


class SearchTest(DesktopTest):
    def count_label(self, window):
        """The text of the hit count ("共 N 条…"), once shown."""
        for acc in descendants(window):
            if acc.getRole() == pyatspi.ROLE_LABEL and acc.name.startswith("共 "):
                return acc.name
        return None

    def check_placement(self):
        """Never over the page, where the opened hit shows: beside the main window where the
        screen has room for it, otherwise over the chapter tree, inside the work area."""
        search = self.desktop.find(SEARCH)
        main = self.desktop.window(self.main)
        sx, sy, sw, sh = search.outer
        mx, my, mw, mh = main.outer
        page = (mx + 260, my, mw - 260, mh)
        overlaps = lambda a, b: (a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and
                                 a[1] < b[1] + b[3] and b[1] < a[1] + a[3])
        self.check(not overlaps(search.outer, page),
                   f"the search window {search.outer} clear of the page {page}")
        self.check(self.desktop.inside_work_area(search), "the search window inside the work area")
        ax, _, aw, _ = self.desktop.work_area()
        narrowest = 262  # the window at its narrowest, with a thin frame
        if mx - ax >= narrowest or ax + aw - (mx + mw) >= narrowest:
            self.check(not overlaps(search.outer, main.outer),
                       f"the search window {search.outer} beside the main window {main.outer}, "
                       "where the screen has room")

    def test_search_and_open_the_first_hit(self):
        self.desktop.key("ctrl+f")
        self.wait_window(SEARCH, 60)
        self.expect_soon(lambda: self.is_above(SEARCH, self.main), 5,
                         f'the search window "{SEARCH}" above the main window')
        self.expect_soon(lambda: self.is_active(SEARCH), 5,
                         f'the search window "{SEARCH}" active')
        window = self.wait(lambda: self.a11y.window(SEARCH), 10,
                           f'the search window "{SEARCH}" on the accessibility bus')
        self.check_placement()
        field = self.wait(lambda: self.a11y.find(window, pyatspi.ROLE_TEXT, "查找内容"), 10,
                          "the query field 查找内容")

        self.type_into(field, QUERY)
        # The first search of a fresh program folder builds the index first.
        count = self.wait(lambda: self.count_label(window), 60,
                          f'the hit count for "{QUERY}"')
        self.check(count.startswith("共 "), f"a hit count, not {count!r}")
        self.desktop.screenshot("search-hits")

        self.desktop.key("Return")
        self.wait(lambda: self.program.pages.find(
            "(() => { const e = document.querySelector('[data-found]'); if (!e) return false;"
            " const r = e.getBoundingClientRect();"
            " return r.top >= 0 && r.bottom <= window.innerHeight })()"), 30,
            "the first hit outlined and in view on the main window's page")
        self.expect_soon(lambda: self.is_above(SEARCH, self.main), 5,
                         f'the search window "{SEARCH}" still above the main window')
        self.desktop.screenshot("search-hit-opened")
        self.report_problems()


if __name__ == "__main__":
    unittest.main()
