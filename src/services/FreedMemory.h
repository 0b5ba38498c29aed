#pragma once

// Hands the memory the program has freed back to the system once Qt has deleted what it deletes
// later (clearing an editor leaves some of the text's objects to deferred deletion). The C library
// keeps freed blocks for reuse, so without this the program goes on holding what a cleared message
// took.
void ReturnFreedMemoryLater();
