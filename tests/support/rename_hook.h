// Every rename of the test program passes through a hook that a test can arm:
// to end the process at the Nth rename from now (what a crash or a kill at that
// moment leaves on the disk), or to make the Nth rename fail (a disk that
// refuses it). Unarmed, rename is the C library's.
#pragma once

// While > 0, the rename that brings this count to 0 ends the process instead.
extern int renamesBeforeKill;
// While > 0, the rename that brings this count to 0 fails with EIO instead.
extern int renamesBeforeFailure;
