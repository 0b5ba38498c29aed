// Compiled with the include folders of one library, to show which headers reach it.
#include BREVANE_INCLUDED_HEADER
