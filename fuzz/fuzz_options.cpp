// Sanitizer defaults of every target: the libraries are built with
// recoverable checks, and a report that does not stop the run is missed.
extern "C" const char *__ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }
extern "C" const char *__asan_default_options() { return "abort_on_error=1:detect_leaks=1"; }
