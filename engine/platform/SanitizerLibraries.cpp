// In sanitizer builds, shared libraries stay loaded until the process ends. The leak check runs at exit and
// can tell the GL driver's own allocations (suppressed by the driver's name, scripts/lsan.supp) from the game's
// only while the driver is still mapped; an unloaded driver leaves stacks that name no library at all.

#if defined(LW_SANITIZE_BUILD)
extern "C" int dlclose(void*) { return 0; }
#endif
