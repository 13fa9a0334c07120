//------------------------------------------------------------------------------
//  zlinebuffer.cc
//------------------------------------------------------------------------------
#include "engine/misc/zlinebuffer.h"
#include "foundation/core/debug.h"
#include "foundation/memory/memory.h"
#include <cstring>

//------------------------------------------------------------------------------
zLineBuffer::zLineBuffer() :
    headIndex(0),
    tailIndex(0),
    headLength(0)
{
    // One block of 256 * 80 = 20480 bytes. Zeroing it makes every line an empty string, so GetLine
    // can be called for lines not yet written.
    this->block = (char*)Memory::Alloc(Memory::DefaultHeap, NumLines * LineLength);
    memset(this->block, 0, NumLines * LineLength);
}

//------------------------------------------------------------------------------
zLineBuffer::~zLineBuffer()
{
    Memory::Free(Memory::DefaultHeap, this->block);
}

//------------------------------------------------------------------------------
int
zLineBuffer::GetNextIndex(int index) const
{
    return (index + 1) % NumLines;
}

//------------------------------------------------------------------------------
int
zLineBuffer::GetPrevIndex(int index) const
{
    // The tail has nothing older, and without this test a walk back would go round the ring for
    // ever.
    if (index == this->tailIndex)
    {
        return -1;
    }
    // Adding NumLines first keeps the value from going negative: index 0 gives 255.
    return (index + NumLines - 1) % NumLines;
}

//------------------------------------------------------------------------------
const char*
zLineBuffer::GetLine(int index) const
{
    z_assert(index >= 0);
    z_assert(index < NumLines);
    return this->Line(index);
}

//------------------------------------------------------------------------------
void
zLineBuffer::NewLine()
{
    this->headIndex = this->GetNextIndex(this->headIndex);
    if (this->headIndex == this->tailIndex)
    {
        this->tailIndex = this->GetNextIndex(this->tailIndex);
    }
    this->headLength = 0;
    this->Line(this->headIndex)[0] = 0;
}

//------------------------------------------------------------------------------
void
zLineBuffer::Put(const char* str)
{
    z_assert(str);
    for (const char* p = str; *p; p++)
    {
        char c = *p;
        if ('\n' == c)
        {
            this->NewLine();
        }
        else if ('\r' == c)
        {
            this->headLength = 0;
            this->Line(this->headIndex)[0] = 0;
        }
        else
        {
            // Byte 80 is kept for the terminator, so 100 characters without a line feed become
            // lines of 79 and 21.
            if (this->headLength == LineLength - 1)
            {
                this->NewLine();
            }
            char* line = this->Line(this->headIndex);
            line[this->headLength++] = c;
            // Terminated after each character, so the head line can be read at any time.
            line[this->headLength] = 0;
        }
    }
}
