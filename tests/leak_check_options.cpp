// LeakSanitizer's built-in LSAN_OPTIONS for every test program of the
// sanitizer build: the suppressions of tests/leak_suppressions.txt.  The
// LSAN_OPTIONS of the environment are read after these and win.
extern "C" const char* __lsan_default_options() {
  return "suppressions=" MME_LEAK_SUPPRESSIONS;
}
