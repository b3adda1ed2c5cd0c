#!/usr/bin/env python3
"""Runs scripts/folder-includes on small made-up source trees."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "folder-includes")


def run(tree):
    """Writes `tree` (path -> list of included names) and runs the script on it."""
    with tempfile.TemporaryDirectory() as root:
        for path, includes in tree.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as source:
                source.writelines(f'#include "{name}"\n' for name in includes)
                source.write("#include <QWidget>\n")
        result = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
        return result.returncode, result.stdout + result.stderr


class FolderIncludesTest(unittest.TestCase):
    CASES = [
        # name, tree, exit status, words the output must hold
        ("areas over the kit and the controller",
         {"MainWindow.cpp": ["clients/ClientsScreen.h", "widgets/Card.h"],
          "clients/ClientsScreen.h": ["model/AppModel.h", "widgets/Card.h", "Store.h"],
          "model/AppModel.h": ["language/L.h"],
          "widgets/Card.h": ["style/Theme.h", "language/L.h", "access/Focus.h"],
          "access/Focus.h": [], "style/Theme.h": [], "language/L.h": []},
         0, ["clients -> model (1)", "No cycle"]),
        ("a header beside its file is found there",
         {"widgets/Card.cpp": ["Card.h"], "widgets/Card.h": [], "clients/Card.h": ["widgets/Card.h"]},
         0, ["clients -> widgets (1)"]),
        ("two areas including each other",
         {"clients/A.cpp": ["documents/B.h"], "documents/B.cpp": ["clients/A.h"],
          "clients/A.h": [], "documents/B.h": []},
         1, ["cycle: clients -> documents -> clients", "documents/B.cpp includes clients/A.h"]),
        ("the shell in a cycle with an area",
         {"MainWindow.cpp": ["editor/Editor.h"], "editor/Editor.cpp": ["Alerts.h"],
          "editor/Editor.h": [], "Alerts.h": []},
         1, ["(shell) -> editor -> (shell)"]),
        ("the kit reaching into the controller",
         {"widgets/Toast.cpp": ["model/AppModel.h"], "model/AppModel.h": []},
         1, ["The kit folder widgets includes model", "widgets/Toast.cpp includes model/AppModel.h"]),
        ("the controller reaching into the kit",
         {"model/AppModel.h": ["widgets/Toast.h", "language/L.h"], "widgets/Toast.h": [], "language/L.h": []},
         1, ["The controller folder model includes widgets", "model/AppModel.h includes widgets/Toast.h"]),
        ("the controller reaching into the desktop and an area",
         {"model/AppModel.cpp": ["desktop/Desktop.h", "clients/ClientForm.h"],
          "desktop/Desktop.h": [], "clients/ClientForm.h": []},
         1, ["The controller folder model includes clients", "The controller folder model includes desktop"]),
        ("the kit reaching into an area",
         {"access/Rows.cpp": ["search/Results.h"], "search/Results.h": []},
         1, ["The kit folder access includes search"]),
    ]

    def test_cases(self):
        for name, tree, status, words in self.CASES:
            with self.subTest(name):
                code, output = run(tree)
                self.assertEqual(code, status, output)
                for word in words:
                    self.assertIn(word, output)


if __name__ == "__main__":
    unittest.main()
