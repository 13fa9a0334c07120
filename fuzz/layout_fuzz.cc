//------------------------------------------------------------------------------
//  layout_fuzz.cc
//
//  Window layouts come with mods. Whatever a layout holds (elements
//  missing, elements of another kind, attributes missing or of another
//  type), every game window opened on it and driven through five frames
//  of mouse and key input ends nothing: what a window cannot use is
//  refused with a line naming the file, and the window goes on.
//
//  Each input is one layout text that stands for every window layout at
//  once (layoutworld.h). Needs a display (the test build runs under a
//  virtual one); without one nothing is replayed.
//------------------------------------------------------------------------------
#include "fuzz/layoutworld.h"

extern "C" int
LLVMFuzzerInitialize(int* argc, char*** argv)
{
    LayoutWorld::MakeLayoutWorld("layout_fuzz");
    return 0;
}

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LayoutWorld::OpenEveryLayoutWindow(std::string((const char*)data, size));
    return 0;
}
