#pragma once
//------------------------------------------------------------------------------
/**
    @class zLineBuffer

    A ring of 256 text lines of at most 79 characters, in one block
    allocated once. The head is the line being filled, the tail the oldest
    line; when the ring is full the oldest line is dropped.
*/
class zLineBuffer
{
public:
    enum { NumLines = 256, LineLength = 80 };

    zLineBuffer();
    ~zLineBuffer();
    /// appends text: a line feed ends the line, a carriage return empties
    /// it, a full line continues on the next
    void Put(const char* str);
    /// the text of a line, 0 to 255
    const char* GetLine(int index) const;
    int GetHeadIndex() const { return this->headIndex; }
    int GetTailIndex() const { return this->tailIndex; }
    /// the index after, wrapping
    int GetNextIndex(int index) const;
    /// the index before, wrapping; -1 before the tail
    int GetPrevIndex(int index) const;

private:
    zLineBuffer(const zLineBuffer&) = delete;
    void operator=(const zLineBuffer&) = delete;
    char* Line(int index) const { return this->block + index * LineLength; }
    void NewLine();

    char* block;
    int headIndex;
    int tailIndex;
    int headLength;
};
