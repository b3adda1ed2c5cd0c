#!/usr/bin/env python3
"""What `make run` and `make install` would do, read with `make -n` (nothing runs)."""

import os
import subprocess
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def planned(*arguments):
    """The commands `make -n` lists for `arguments`, one per line."""
    result = subprocess.run(["make", "-n", "--no-print-directory", "-C", ROOT, *arguments],
                            capture_output=True, text=True, check=True)
    return [line.strip() for line in result.stdout.splitlines() if line.strip()]


def builds(commands):
    return [command for command in commands if command.startswith("cmake --build")]


class MakeRunTest(unittest.TestCase):
    def test_run_builds_only_the_program_it_starts(self):
        commands = planned("run", "BUILD_DIR=build-check", "JOBS=3")
        self.assertEqual(builds(commands), ["cmake --build build-check -j 3 --target tavix"])
        self.assertEqual(commands[-1], "build-check/src/app/tavix")

    def test_jobs_limits_the_cores_of_every_build(self):
        for target in ("run", "install", "test"):
            with self.subTest(target=target):
                found = builds(planned(target, "JOBS=2"))
                self.assertTrue(found)
                for command in found:
                    self.assertIn(" -j 2", command)


if __name__ == "__main__":
    unittest.main()
