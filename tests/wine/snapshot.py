"""The bench's name for winedrive.snapshot (what a prefix holds, and what changed)."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))

from winedrive.snapshot import NOISE_FOLDERS, NOISE_KEYS, differences, files, registry, take  # noqa: E402

__all__ = ["NOISE_FOLDERS", "NOISE_KEYS", "differences", "files", "registry", "take"]
