"""The candidate's data folder at start: when the program folder cannot be written and the data
folder cannot be made either, the program says so, naming the folder, above everything, and
ends once the candidate has read it; it writes nothing anywhere."""

import os
import stat
import tempfile
import unittest

import pyatspi

from desktop import MAIN_TITLE, Desktop, Program, descendants, wait_for

READ_ONLY = (stat.S_IRUSR | stat.S_IXUSR | stat.S_IRGRP | stat.S_IXGRP | stat.S_IROTH |
             stat.S_IXOTH)
WRITABLE = READ_ONLY | stat.S_IWUSR


def snapshot(folder):
    return sorted(os.path.relpath(os.path.join(root, name), folder)
                  for root, _dirs, names in os.walk(folder) for name in names)


class DataFolderTest(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop()
        self.home = tempfile.mkdtemp(prefix="mingtu-e2e-home.")
        # A file where the data home should be: no folder can be made below it, not even by
        # the administrator.
        self.blocker = os.path.join(self.home, "share")
        with open(self.blocker, "w") as f:
            f.write("not a folder")
        self.folder = None

        def read_only(folder):
            self.folder = folder
            # Without the owner's write bit the program treats its folder as read-only, as it
            # is for a candidate in an installed copy.
            os.chmod(os.path.join(folder, "Data"), READ_ONLY)
            os.chmod(folder, READ_ONLY)
            self.shipped = snapshot(folder)

        self.program = Program(environment={"XDG_DATA_HOME": self.blocker}, prepare=read_only)
        self.addCleanup(self.cleanup)

    def cleanup(self):
        for folder in (self.folder, os.path.join(self.folder, "Data")):
            os.chmod(folder, WRITABLE)
        self.program.stop()
        os.remove(self.blocker)
        os.rmdir(self.home)

    def message(self):
        """The shown window with a label that names the data folder, and that label's text."""
        for window in self.program.accessibility.windows():
            for acc in descendants(window):
                if acc.getRole() == pyatspi.ROLE_LABEL and self.blocker in (acc.name or ""):
                    return window, acc.name
        return None

    def test_a_data_folder_that_cannot_be_made_is_named_at_start(self):
        window, text = wait_for(self.message, 90,
                                "a message naming the data folder " + self.blocker)
        self.assertEqual(window.name, MAIN_TITLE)
        self.assertEqual(text, "无法创建数据文件夹：\n%s\n请检查这个文件夹的权限后重新启动本软件。"
                         % os.path.join(self.blocker, "mingtu"))
        self.assertEqual([w.name for w in self.program.accessibility.windows()], [MAIN_TITLE],
                         "only the message is shown, no main window")
        top = self.desktop.top()
        self.assertIsNotNone(top)
        self.assertEqual(top.title, MAIN_TITLE)

        # Read and closed: the program ends without having written anything.
        self.desktop.key("Return")
        wait_for(lambda: not self.program.running(), 30, "the program to end after the message")
        self.assertEqual(self.program.process.returncode, 1)
        self.assertEqual(snapshot(self.folder), self.shipped)
        with open(self.blocker) as f:
            self.assertEqual(f.read(), "not a folder")


if __name__ == "__main__":
    unittest.main()
