"""A way back between starts: the candidate opens a question through the search, reads, and
closes the program with 关闭; the next start opens as designed on the first chapter, and the
status bar's link 上次学到：<chapter> takes them back to that chapter with that question at the
top of the page."""

import configparser
import os
import unittest

import pyatspi

from desktop import MAIN_TITLE, DesktopTest, Program, centre, wait_for

LINK = "上次学到："


def read_place(folder):
    path = os.path.join(folder, "place.ini")
    if not os.path.exists(path):
        return None
    parser = configparser.ConfigParser()
    parser.read(path, encoding="utf-8")
    if not parser.has_section("lastRead"):
        return None
    return dict(parser["lastRead"])


class ReadingPlaceTest(DesktopTest):
    def link(self):
        return self.a11y.button_named_from(LINK)

    def test_back_where_the_candidate_stopped(self):
        first = self.program.folder
        self.check(self.link() is None, "no 上次学到 link at the very first start")

        # Read somewhere else than the first chapter: a search hit deep in the bank.
        self.desktop.key("ctrl+f")
        self.wait_window("搜索试题", 60)
        search = self.wait(lambda: self.a11y.window("搜索试题"), 10, "the search window")
        field = self.wait(lambda: self.a11y.find(search, pyatspi.ROLE_TEXT, "查找内容"), 10,
                          "the query field 查找内容")
        self.type_into(field, "类风湿")
        self.wait(lambda: self.program.pages.find("true"), 10, "a page")
        self.desktop.key("Return")
        self.wait(lambda: self.program.pages.find("document.querySelector('[data-found]') != null"), 60,
                  "the hit outlined on the page")
        place = self.wait(lambda: (lambda p: p if p and int(p.get("question", 0)) > 0 else None)(
            read_place(first)), 15, "the place read kept in place.ini")
        self.check(place.get("view") == "exercise", f"the view kept: {place}")

        # 关闭 and the confirmation, as the candidate ends the day.
        self.desktop.key("Escape")  # the search window goes
        self.click_button(MAIN_TITLE, "关闭")
        self.wait(lambda: self.a11y.window_with_text("确定退出系统？"), 20, "the exit question")
        self.desktop.key("Return")
        wait_for(lambda: not self.program.running(), 30, "the program to end")
        kept = os.path.join(first, "place.ini")
        saved = open(kept, encoding="utf-8").read()

        # The next start, with the files the first one left.
        self.program.stop()
        def keep_place(folder):
            with open(os.path.join(folder, "place.ini"), "w", encoding="utf-8") as f:
                f.write(saved)

        self.program = Program(prepare=keep_place)
        self.addCleanup(self.program.stop)
        self.a11y = self.program.accessibility
        self.wait_window(MAIN_TITLE, 90)
        self.wait(lambda: self.program.pages.find(
            "document.querySelector('input[name=corvalectfk]') != null"), 90,
            "the designed first chapter page")
        link = self.wait(self.link, 30, "the status bar's link 上次学到")
        self.check(link.name == LINK + place["chaptername"],
                   f"the link names the chapter: {link.name!r}")
        self.desktop.screenshot("reading-place-link")

        question = place["question"]
        at_top = (f"(() => {{ const e = document.getElementById('fan{question}'); if (!e) "
                  "return false; const r = e.getBoundingClientRect(); "
                  "return r.top >= -2 && r.top < 80 })()")
        self.check(not self.program.pages.find(at_top), "the start does not open the place itself")
        x, y = centre(link)
        self.desktop.click(x, y)
        self.wait(lambda: self.program.pages.find(at_top), 60,
                  f"question {question} at the top of the page after the link")
        self.desktop.screenshot("reading-place-back")
        self.report_problems()


if __name__ == "__main__":
    unittest.main()
