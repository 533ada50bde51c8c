#pragma once

// Lays out the heap that the start is about to fill (the toolkit's theme,
// the first window, its fonts) so that the kernel can back it with 2 MB
// pages: a handful of page faults instead of about a thousand. On a virtual
// machine a fault costs ten microseconds and more, so those faults were a
// tenth of the time to the first window.
//
// Call once, from the GUI thread, once the toolkit has opened its display:
// opening it can start a helper process (the accessibility bus when there is
// no session bus), and a page touched before that is copied again, a fault a
// page, the next time it is written. Does nothing where the kernel gives no
// large pages, or under a sanitizer (which brings its own allocator).
void PrepareHeapForStart();
