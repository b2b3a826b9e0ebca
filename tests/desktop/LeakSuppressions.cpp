// What system libraries keep after SDL's video start (D-Bus holds its connection for the whole
// process) is theirs, not a leak of ours; the leak checker of sanitizer builds reads this list.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libX11.so\n"
           "leak:libxcb.so\n";
}
