// The one main of every test program: offscreen widgets, sanitizer defaults, one application for all tests.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

// Leaks are not what these tests look for, and Qt keeps caches until exit.
extern "C" const char* __asan_default_options() { return "detect_leaks=0:abort_on_error=1"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
#ifdef HELKO_DATA_DIR
    setenv("HELKO_DATA_DIR", HELKO_DATA_DIR, 0);
#endif
#ifdef HELKO_BINARY_DIR
    setenv("HELKO_MODULE_DIR", HELKO_BINARY_DIR "/lib", 0);
#endif
    // Tests start from an empty store of last-used values, as the component's first run without any; a test of the
    // shipped values clears this for the helko it runs.
    setenv("HELKO_NO_SHIPPED_DEFAULTS", "1", 0);
    // Tests never touch the user's own settings.
    if (!std::getenv("HELKO_CONFIG_DIR")) {
        static char dir[] = "/tmp/helko-test-config-XXXXXX";
        if (mkdtemp(dir)) setenv("HELKO_CONFIG_DIR", dir, 1);
    }
    ::testing::InitGoogleTest(&argc, argv);
    auto* app = new QApplication(argc, argv);  // lives until the process ends
    (void)app;
    const int result = RUN_ALL_TESTS();
    std::fflush(nullptr);
    // Tearing Qt's platform objects down after the tests helps nobody and has crashed; the exit code is what counts.
    _exit(result);
}
