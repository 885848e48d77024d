// Linked into every test program of a sanitizer build, so that the tests run alike from CTest,
// from the test command and by hand: what LeakSanitizer leaves unreported comes from the one
// committed file beside this one, and an undefined behaviour shows where it happened.

extern "C" const char* __lsan_default_options()
{
    return "suppressions=" VELLMARCH_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

// LeakSanitizer follows the thread-local storage of every library loaded at run time; with the
// image-format and platform plugins Qt loads, its record of one such block can be stale by the
// time the leak check stops the threads, and its tracer then crashes reading it ("Tracer caught
// signal 11"), failing a test that passed. Without the interception, the plugins' thread-local
// blocks are not searched for pointers: what the program's own code holds is searched as before.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}

extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1";
}
