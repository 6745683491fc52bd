package org.zol.host.test;

/** The checks of one harness run: failures are printed as they happen, the verdict ends the run. */
final class Checks {
    private int passed = 0;
    private int failed = 0;

    void check(boolean ok, String what) {
        if (ok) {
            passed++;
        } else {
            failed++;
            System.out.println("FAILED: " + what);
        }
    }

    void finish() {
        System.out.println(passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }
}
