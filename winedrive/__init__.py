"""Running a 32-bit Windows program under Wine from Linux: one library for `quox test`
and for the Wine test bench (tests/wine), so that there is one way to do it.

  environment  what the machine lacks to run 32-bit Wine, emulation and time limits
  prefix       the Xvfb display, template prefixes, fresh prefixes made from them
  registry     reading and editing the registry files wineserver saves
  snapshot     what drive C: and both hives hold, and the difference of two snapshots
  quoxtest     the program behind `quox test`
"""
