// Linked into every test program of a sanitizer build, so that the tests run alike from CTest,
// from the test command and by hand: what LeakSanitizer leaves unreported comes from the one
// committed file beside this one, and an undefined behaviour shows where it happened.

extern "C" const char* __lsan_default_options()
{
    return "suppressions=" VELLMARCH_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1";
}
