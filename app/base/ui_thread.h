// The UI thread: the one thread that may touch toolkit objects and views.
// Start-up (or a test fixture) records it; debug builds stop a UI call made
// from any other thread, naming the function. Release builds check nothing.
#pragma once

// Records the calling thread as the UI thread.
void ui_thread_set(void);
// True on the UI thread, and on every thread while none is recorded.
bool ui_thread_is_current(void);

#ifdef NDEBUG
inline void ui_thread_check(const char *) {}
#else
// Aborts, naming func, when called off the UI thread.
void ui_thread_check(const char *func);
#endif
