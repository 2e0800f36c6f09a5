"""The bench's name for winedrive.registry (reading and editing the registry files
wineserver saves)."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))

from winedrive.registry import (REG_BINARY, REG_DWORD, REG_EXPAND_SZ, REG_MULTI_SZ,  # noqa: E402
                                REG_QWORD, REG_SZ, ROOTS, Registry, _parse, set_value, set_values)

__all__ = ["REG_BINARY", "REG_DWORD", "REG_EXPAND_SZ", "REG_MULTI_SZ", "REG_QWORD", "REG_SZ", "ROOTS",
           "Registry", "_parse", "set_value", "set_values"]
