// Linked into every program of a KIVARO_SANITIZE build: LeakSanitizer reads its suppressions
// without an environment variable, so that ctest, a script and a hand-run program agree.
extern "C" const char* __lsan_default_options() { return "suppressions=" KIVARO_LSAN_SUPPRESSIONS ":print_suppressions=0"; }

extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }
